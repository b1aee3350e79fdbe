#!/usr/bin/env bash
# Instructions per headless frame with the bot playing, per mode, counted with valgrind's callgrind: a run
# of FRAMES frames less a run of none (loading and building the scene), divided by FRAMES.
# usage: tools/callgrind.sh [PELLMORA_BINARY [FRAMES]]   (default: build/pellmora, 3000 frames)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/pellmora}
frames=${2:-3000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
instructions() {  # the total of a run's "summary:" line
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$bin" --headless --bot "$@" >/dev/null 2>&1
  grep '^summary:' "$work/out" | awk '{print $2}'
}
for mode in 0 1 2; do
  base=$(instructions --mode "$mode" --frames 0)
  run=$(instructions --mode "$mode" --frames "$frames")
  echo "mode $mode: $(( (run - base) / frames )) instructions per frame (bot playing, $frames frames)"
done
