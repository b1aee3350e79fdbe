#!/usr/bin/env bash
# The soak: one simulated hour per mode and seed (108,000 frames at 30 per second) played by the bot,
# restarting after each death, with every invariant checked each frame. Exits non-zero naming the first
# broken invariant, its frame and its seed; a minute of game time in which nothing happens (no points, no
# death, no new wave or boss) is one. Each run's line reports its deaths and restarts. One seed hides
# stuck runs that others find, so it plays a range of seeds: ctest runs a spread of them in the build
# with AddressSanitizer and UndefinedBehaviorSanitizer, and the whole range in the optimised build.
# usage: tools/soak.sh [PELLMORA_BINARY [MODES [FRAMES [SEEDS]]]]
#   with no binary it builds the sanitizer variant first (tools/variant_build.sh asan); with no modes it
#   soaks all three. SEEDS is a list of seeds and ranges, "1-64" or "1,9,17" or "5" (default 1-64).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-}
if [ -z "$bin" ]; then
  "$root/tools/variant_build.sh" asan
  bin=$root/build/variants/asan/pellmora
fi
modes=${2:-0 1 2}
frames=${3:-108000}
seed_spec=${4:-1-64}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

seeds=()
IFS=',' read -ra parts <<<"$seed_spec"
for part in "${parts[@]}"; do
  if [[ $part =~ ^([0-9]+)-([0-9]+)$ ]]; then
    for ((s = BASH_REMATCH[1]; s <= BASH_REMATCH[2]; ++s)); do seeds+=("$s"); done
  elif [[ $part =~ ^[0-9]+$ ]]; then
    seeds+=("$part")
  else
    echo "soak: seeds must be numbers and ranges like 1-64 or 1,9,17, not \"$part\"" >&2
    exit 2
  fi
done

failed=0
for mode in $modes; do
  start=$(date +%s)
  deaths=0 restarts=0
  for seed in "${seeds[@]}"; do
    if ! line=$("$bin" --headless --soak --mode "$mode" --frames "$frames" --seed "$seed"); then
      echo "$line"
      echo "soak: mode $mode, seed $seed: FAILED (replay it: $bin --headless --soak --mode $mode --frames $frames --seed $seed)" >&2
      failed=1
      continue
    fi
    deaths=$((deaths + $(sed -n 's/.* deaths=\([0-9]*\).*/\1/p' <<<"$line")))
    restarts=$((restarts + $(sed -n 's/.* restarts=\([0-9]*\).*/\1/p' <<<"$line")))
  done
  echo "soak: mode $mode, $frames frames, ${#seeds[@]} seeds ($seed_spec): done in $(( $(date +%s) - start )) s, $deaths deaths, $restarts restarts"
done
exit $failed
