#!/usr/bin/env bash
# The page's CPU a drawn frame, every process of headless chromium counted, in steady play at 960x540
# against the bare WebGL page (bench/bare_webgl_page.html) at the same size and rate, on several seeds per
# mode (bench/page_bench.mjs does the measuring). The seeds are the first SEEDS of 1 to 30 on which the
# desktop build's bot lives through the whole load, warm-up and measured stretch with time to spare: the
# page's autoplayer plays the same game.
#   bench/page_cpu.sh DESKTOP_BUILD WEB_DIR [SECONDS [FPS [PAIRS [MODES [SEEDS]]]]]
#   (defaults: 10, 60, 5, "0 1 2", 3)
# Prints every run (the CPU by kind of process, drawn and dropped frames), then per mode and seed the
# median ratio with its range, and per mode the worst seed's:
#   mode 1 at 60 fps, worst seed 4: ratio median 3.10 (2.95-3.30), game ... ms, bare page ... ms, 5 pairs of 10 s
# Exits 3 when a run drops more than 1% of its frames (and nothing else went wrong), 1 when one leaves play.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?desktop build directory}" && pwd)
web=$(cd "${2:?web build directory}" && pwd)
seconds=${3:-10}
fps=${4:-60}
pairs=${5:-5}
modes=${6:-0 1 2}
wanted=${7:-3}
frames=$(((seconds + 20) * 30))
plan=""
for mode in $modes; do
  seeds=""
  count=0
  for seed in $(seq 1 30); do
    summary=$("$build/pellmora" --headless --bot --mode "$mode" --seed "$seed" --frames "$frames")
    if [ "$(sed -n 's/.*\bdeaths=\([0-9]*\).*/\1/p' <<<"$summary")" = 0 ]; then
      seeds+="${seeds:+,}$seed"
      count=$((count + 1))
      [ "$count" -lt "$wanted" ] || break
    fi
  done
  [ -n "$seeds" ] || { echo "page_cpu.sh: mode $mode: the bot died within $frames frames on every seed tried" >&2; exit 1; }
  plan+="$mode:$seeds "
done
echo "page_cpu.sh: $seconds s a run, $fps fps, $pairs pairs, seeds by mode: $plan"
exec node "$root/bench/page_bench.mjs" cpu "$web/page" "$seconds" "$fps" "$pairs" "$plan"
