#!/usr/bin/env bash
# Starved pools: each mode plays 10,000 frames with every pool stock cut to 1, and again to 0, with the
# bot playing, restarts after deaths and every invariant checked each frame.
# usage: tools/starved.sh [PELLMORA_BINARY [FRAMES]]   (no binary: builds the sanitizer variant first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-}
if [ -z "$bin" ]; then
  "$root/tools/variant_build.sh" asan
  bin=$root/build/variants/asan/pellmora
fi
frames=${2:-10000}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for cap in 1 0; do
  for mode in 0 1 2; do
    "$bin" --headless --soak --stock-cap "$cap" --mode "$mode" --frames "$frames"
    echo "starved: stock cut to $cap, mode $mode, $frames frames: passed"
  done
done
