#!/usr/bin/env bash
# Two builds of the game (or one build under two settings) side by side in a real window under Xvfb:
# both replay the same recorded bot run at 30 fps at the same time, each on an Xvfb display of its own,
# and the ratio of their CPU per drawn frame is taken pair by pair, so a change in the machine's load
# moves both alike. For a change to the drawing, the figure that counts is this ratio, not a time.
#   bench/window_pair.sh BUILD_A BUILD_B [MODE [PAIRS [SECONDS]]]   (defaults: 1, 3, 20)
# Environment for one side only: A_ENV / B_ENV, words of NAME=VALUE (B_ENV=LP_NUM_THREADS=1); the
# rest of the environment passes on to both. The two may be one build with two settings:
#   A_ENV=LP_NUM_THREADS=1 B_ENV=LP_NUM_THREADS=1 bench/window_pair.sh build scratch-build 1 4
# Prints a line a pair and the median ratio B/A with its range:
#   pair 1: A 4.906 ms, B 4.788 ms CPU per drawn frame (0 and 0 dropped), ratio 0.976
#   mode 1: B/A median 0.976 (0.951-0.990) over 3 pairs; A 4.91 ms, B 4.79 ms median
# The run is recorded headless on the first seed whose bot does not die in SECONDS with BUILD_A, and
# again with BUILD_B on that seed, so each side replays its own recording (a replay names the scene it
# was made with, and an edit to the scene's looks leaves play as it was).
set -euo pipefail
buildA=$(cd "${1:?build directory A}" && pwd)
buildB=$(cd "${2:?build directory B}" && pwd)
mode=${3:-1}
pairs=${4:-3}
seconds=${5:-20}
frames=$((seconds * 30))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

field() {  # the value of key=value in a line of text
  sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2" | head -1
}

found=""
for seed in 1 2 3 4 5 6 7 8; do
  summary=$("$buildA/pellmora" --headless --bot --mode "$mode" --seed "$seed" --frames "$frames" --record "$work/A.replay")
  if [ "$(field deaths "$summary")" = 0 ]; then
    found=$seed
    break
  fi
done
if [ -z "$found" ]; then
  echo "window_pair.sh: mode $mode: the bot died within $frames frames on every seed tried" >&2
  exit 1
fi
summary=$("$buildB/pellmora" --headless --bot --mode "$mode" --seed "$found" --frames "$frames" --record "$work/B.replay")
if [ "$(field deaths "$summary")" != 0 ]; then
  echo "window_pair.sh: mode $mode: with BUILD_B the bot dies within $frames frames on seed $found, where with BUILD_A it does not" >&2
  exit 1
fi

play() {  # SIDE BUILD ENV-WORDS: replays the run in a window, its --stats into $work/SIDE
  local side=$1 build=$2
  read -r -a extra <<<"$3"
  env SDL_AUDIODRIVER=dummy "${extra[@]}" xvfb-run -a -s "-screen 0 1920x1080x24" "$build/pellmora" \
    --replay "$work/$side.replay" --fps 30 --data-dir "$work/data-$side" --stats >"$work/$side"
}

: >"$work/ratios"
: >"$work/a"
: >"$work/b"
for pair in $(seq 1 "$pairs"); do
  play A "$buildA" "${A_ENV:-}" &
  jobA=$!
  play B "$buildB" "${B_ENV:-}"
  wait "$jobA"
  a=$(grep '^window: dropped=' "$work/A")
  b=$(grep '^window: dropped=' "$work/B")
  msA=$(field cpu_ms_per_draw "$a")
  msB=$(field cpu_ms_per_draw "$b")
  ratio=$(awk -v a="$msA" -v b="$msB" 'BEGIN { printf "%.3f", b / a }')
  echo "pair $pair: A $msA ms, B $msB ms CPU per drawn frame ($(field dropped "$a") and $(field dropped "$b") dropped), ratio $ratio"
  echo "$ratio" >>"$work/ratios"
  echo "$msA" >>"$work/a"
  echo "$msB" >>"$work/b"
done

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "mode $mode: B/A median $(median "$work/ratios") ($(sort -g "$work/ratios" | head -1)-$(sort -g "$work/ratios" | tail -1))" \
  "over $pairs pairs; A $(median "$work/a") ms, B $(median "$work/b") ms median"
