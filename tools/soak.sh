#!/usr/bin/env bash
# The soak: one simulated hour per mode (108,000 frames at 30 per second) played by the bot, restarting
# after each death, with every invariant checked each frame, in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer. Exits non-zero naming the first broken invariant and its frame; a minute of
# game time in which nothing happens (no points, no death, no new wave or boss) is one. Each mode's line
# reports its deaths and restarts.
# usage: tools/soak.sh [PELLMORA_BINARY [MODE [FRAMES [SEED]]]]
#   with no binary it builds the sanitizer variant first (tools/variant_build.sh asan); with no mode it
#   soaks all three modes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-}
if [ -z "$bin" ]; then
  "$root/tools/variant_build.sh" asan
  bin=$root/build/variants/asan/pellmora
fi
modes=${2:-0 1 2}
frames=${3:-108000}
seed=${4:-1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for mode in $modes; do
  start=$(date +%s)
  line=$("$bin" --headless --soak --mode "$mode" --frames "$frames" --seed "$seed")
  echo "$line"
  deaths=$(sed -n 's/.* deaths=\([0-9]*\).*/\1/p' <<<"$line")
  restarts=$(sed -n 's/.* restarts=\([0-9]*\).*/\1/p' <<<"$line")
  echo "soak: mode $mode, $frames frames, seed $seed: passed in $(( $(date +%s) - start )) s, $deaths deaths, $restarts restarts"
done
