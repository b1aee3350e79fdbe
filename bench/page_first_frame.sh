#!/usr/bin/env bash
# The page's first frame: from navigation to the end of the animation frame that drew the first picture,
# in headless chromium at 960x540, a fresh browser each run (cold), then a second load in it (warm).
#   bench/page_first_frame.sh WEB_DIR [RUNS]   (default 7)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=$(cd "${1:?web build directory}" && pwd)
exec node "$root/bench/page_bench.mjs" first-frame "$web/page" "${2:-7}"
