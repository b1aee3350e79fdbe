#!/usr/bin/env bash
# CPU use of the game playing steadily in a real window under Xvfb, beside a bare SDL2 loop that clears,
# fills 40 rectangles and presents (bench/bare_sdl_loop.cpp), both drawing FPS frames a second at the same
# time, each on an Xvfb display of its own.
#
# The game plays recorded bot runs with no death (recorded here first, headless, so they follow the game
# as it is today), replayed in the window: every frame is a frame of play. Each mode is played from
# several seeds, the first SEEDS of 1 to 30 on which the bot lives through the run, and each pair runs
# every seed once, each beside a bare loop of its own. Per run it reports the CPU per drawn frame of each
# program (every thread, from its first frame on, or for the game from the first frame after its sounds
# are made, so start-up is left out), their ratio, and the frames the game dropped (steps never drawn,
# lost to the pacer, or frames of the run not drawn at all); a run that drops more than 1% of its frames
# makes the script exit 3, since its CPU figure is then not one of FPS frames a second (1 is any other fault).
#   bench/window_cpu.sh BUILD_DIR [SECONDS [FPS [PAIRS [MODES [SEEDS]]]]]
#   (defaults: 30, 30, 3, "0 1 2", 3)
# Both programs draw FPS frames a second (the game still steps at 30).
# Extra environment (SDL_RENDER_DRIVER=software, LP_NUM_THREADS=1) passes on to both programs.
# Prints one line per run, per mode and seed the median ratio with its range, and per mode the worst seed:
#   mode 0 seed 1 pair 1: game 6.10 ms CPU per drawn frame (900 drawn, 0 dropped), bare loop 2.50 ms, ratio 2.44
#   mode 0 seed 1: ratio median 2.44 (2.31-2.52), game 6.10 ms per drawn frame median (5.90-6.30), dropped 0-1
#   mode 0 at 30 fps, worst seed 1: ratio median 2.44 (2.31-2.52), game ..., bare loop ..., dropped 0-1 of 900
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
seconds=${2:-30}
fps=${3:-30}
pairs=${4:-3}
modes=${5:-0 1 2}
wanted=${6:-3}
frames=$((seconds * 30))   # steps of the recorded run
draws=$((seconds * fps))   # frames each program should draw
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

field() {  # the value of key=value in a line of text
  sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2" | head -1
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
range() { sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }'; }
spread() { echo "$(median <"$1") ($(range <"$1"))"; }

for mode in $modes; do
  seeds=()
  for seed in $(seq 1 30); do
    summary=$("$build/pellmora" --headless --bot --mode "$mode" --seed "$seed" --frames "$frames" \
      --record "$work/mode$mode-$seed.replay")
    if [ "$(field deaths "$summary")" = 0 ]; then
      seeds+=("$seed")
      [ "${#seeds[@]}" -lt "$wanted" ] || break
    fi
  done
  if [ "${#seeds[@]}" = 0 ]; then
    echo "window_cpu.sh: mode $mode: the bot died within $frames frames on every seed tried" >&2
    exit 1
  fi
  for pair in $(seq 1 "$pairs"); do
    for seed in "${seeds[@]}"; do
      # Each on a display of its own, at the same time, so neither shares the other's X server (a replay
      # no longer pauses when another window takes the focus, but the two servers' work stays apart).
      xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bare_sdl_loop" "$seconds" "$fps" >"$work/bare" &
      bareJob=$!
      SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" "$build/pellmora" \
        --replay "$work/mode$mode-$seed.replay" --fps "$fps" --data-dir "$work/data" --stats >"$work/game"
      wait "$bareJob"
      bare=$(cat "$work/bare")
      game=$(grep '^window: dropped=' "$work/game")
      drawn=$(field draws "$(grep '^window: renderer=' "$work/game")")
      dropped=$(field dropped "$game")
      gameMs=$(field cpu_ms_per_draw "$game")
      bareMs=$(field cpu_ms_per_frame "$bare")
      ratio=$(awk -v g="$gameMs" -v b="$bareMs" 'BEGIN { printf "%.2f", g / b }')
      # A frame not drawn is dropped too (a pause, a replay cut short).
      if [ $((draws - drawn)) -gt "$dropped" ]; then dropped=$((draws - drawn)); fi
      echo "mode $mode seed $seed pair $pair: game $gameMs ms CPU per drawn frame ($drawn drawn, $dropped dropped)," \
        "bare loop $bareMs ms, ratio $ratio"
      if [ $((dropped * 100)) -gt "$draws" ]; then
        echo "window_cpu.sh: mode $mode seed $seed pair $pair dropped $dropped of $draws frames (more than 1%)" >&2
        status=3
      fi
      echo "$ratio" >>"$work/ratios$seed"
      echo "$gameMs" >>"$work/games$seed"
      echo "$bareMs" >>"$work/bares$seed"
      echo "$dropped" >>"$work/dropped$seed"
    done
  done
  worst=${seeds[0]}
  for seed in "${seeds[@]}"; do
    echo "mode $mode seed $seed: ratio median $(spread "$work/ratios$seed")," \
      "game $(spread "$work/games$seed") ms per drawn frame, dropped $(range <"$work/dropped$seed")"
    if awk -v a="$(median <"$work/ratios$seed")" -v b="$(median <"$work/ratios$worst")" 'BEGIN { exit !(a > b) }'; then
      worst=$seed
    fi
  done
  echo "mode $mode at $fps fps, worst seed $worst: ratio median $(spread "$work/ratios$worst")," \
    "game $(spread "$work/games$worst") ms, bare loop $(spread "$work/bares$worst") ms," \
    "dropped $(range <"$work/dropped$worst") of $draws, $pairs pairs of $seconds s"
  rm -f "$work"/ratios* "$work"/games* "$work"/bares* "$work"/dropped*
done
exit $status
