#!/usr/bin/env bash
# CPU use of the game playing steadily at 30 fps in a real window under Xvfb, beside a bare SDL2 loop
# that clears, fills 40 rectangles and presents at 30 fps (bench/bare_sdl_loop.cpp), both at the same
# time, each on an Xvfb display of its own.
#
# The game plays a recorded bot run with no death (recorded here first, headless, so it follows the game
# as it is today), replayed in the window: every frame is a frame of play. Per run it reports the CPU per
# drawn frame of each program (every thread, from its first frame on, or for the game from the first
# frame after its sounds are made, so start-up is left out), their ratio, and the frames the game
# dropped (steps never drawn, or lost to the pacer); a run that drops more than 1% of its frames fails
# the script, since its CPU figure is then not one of 30 fps.
#   bench/window_cpu.sh BUILD_DIR [SECONDS [FPS [RUNS [MODES]]]]   (defaults: 30, 30, 3, "0 1 2")
# Both programs draw FPS frames a second (the game still steps at 30).
# Extra environment (SDL_RENDER_DRIVER=software, LP_NUM_THREADS=1) passes on to both programs.
# Prints one line per run and, per mode, the median ratio with its range:
#   mode 0 run 1: game 6.10 ms CPU per drawn frame (900 drawn, 0 dropped), bare loop 2.50 ms, ratio 2.44
#   mode 0: ratio median 2.44 (2.31-2.52), game 6.10 ms per drawn frame median (5.90-6.30)
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
seconds=${2:-30}
fps=${3:-30}
runs=${4:-3}
modes=${5:-0 1 2}
frames=$((seconds * 30))   # steps of the recorded run
draws=$((seconds * fps))   # frames each program should draw
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

field() {  # the value of key=value in a line of text
  sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2" | head -1
}

for mode in $modes; do
  replay=""
  for seed in 1 2 3 4 5 6 7 8; do
    summary=$("$build/pellmora" --headless --bot --mode "$mode" --seed "$seed" --frames "$frames" \
      --record "$work/mode$mode.replay")
    if [ "$(field deaths "$summary")" = 0 ]; then
      replay=$work/mode$mode.replay
      break
    fi
  done
  if [ -z "$replay" ]; then
    echo "window_cpu.sh: mode $mode: the bot died within $frames frames on every seed tried" >&2
    exit 1
  fi
  ratios=()
  games=()
  for run in $(seq 1 "$runs"); do
    # Each on a display of its own, at the same time, so neither shares the other's X server (a replay
    # no longer pauses when another window takes the focus, but the two servers' work stays apart).
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bare_sdl_loop" "$seconds" "$fps" >"$work/bare" &
    bareJob=$!
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" "$build/pellmora" --replay "$replay" \
      --fps "$fps" --data-dir "$work/data" --stats >"$work/game"
    wait "$bareJob"
    bare=$(cat "$work/bare")
    game=$(grep '^window: dropped=' "$work/game")
    drawn=$(field draws "$(grep '^window: renderer=' "$work/game")")
    dropped=$(field dropped "$game")
    gameMs=$(field cpu_ms_per_draw "$game")
    bareMs=$(field cpu_ms_per_frame "$bare")
    ratio=$(awk -v g="$gameMs" -v b="$bareMs" 'BEGIN { printf "%.2f", g / b }')
    echo "mode $mode run $run: game $gameMs ms CPU per drawn frame ($drawn drawn, $dropped dropped)," \
      "bare loop $bareMs ms, ratio $ratio"
    # A frame not drawn is dropped too (a pause, a replay cut short).
    if [ $((draws - drawn)) -gt "$dropped" ]; then dropped=$((draws - drawn)); fi
    if [ $((dropped * 100)) -gt "$draws" ]; then
      echo "window_cpu.sh: mode $mode run $run dropped $dropped of $draws frames (more than 1%)" >&2
      status=1
    fi
    ratios+=("$ratio")
    games+=("$gameMs")
  done
  printf '%s\n' "${ratios[@]}" | sort -g >"$work/ratios"
  printf '%s\n' "${games[@]}" | sort -g >"$work/games"
  median() { awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }' "$1"; }
  echo "mode $mode: ratio median $(median "$work/ratios") ($(head -1 "$work/ratios")-$(tail -1 "$work/ratios"))," \
    "game $(median "$work/games") ms per drawn frame median ($(head -1 "$work/games")-$(tail -1 "$work/games"))"
done
exit $status
