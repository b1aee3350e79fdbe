#!/usr/bin/env bash
# The test suite of the sanitizer build (tools/variant_build.sh asan: g++ -O0, AddressSanitizer and
# UndefinedBehaviorSanitizer, with the window): every unit test, the window's tests and the recorded
# replays (not the package or page checks). LeakSanitizer leaves out leaks in libraries outside our
# code (tools/lsan.supp).
# usage: tools/sanitized_suite.sh [VARIANT_DIR]   (without it the variant is built first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-}
if [ -z "$dir" ]; then
  dir=$root/build/variants/asan
  "$root/tools/variant_build.sh" asan "$dir"
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp:print_suppressions=0}
# SDL unloads Mesa's driver at its exit, before LeakSanitizer looks, and what only the driver's data
# pointed to then shows as a leak with no module to name: the window's tests run the game with the
# driver loaded ahead (and the ASan runtime first, as it must be).
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
if [ -n "$driver" ]; then
  export PELLMORA_GAME_PRELOAD="$(gcc -print-file-name=libasan.so) $driver"
fi
start=$(date +%s)
# The package and browser checks are about the install and the page, not memory: the ordinary build runs them.
ctest --test-dir "$dir" --output-on-failure -j"${PELLMORA_SANITIZED_JOBS:-2}" -E '^(package|web)\.'
echo "sanitized suite: passed in $(( $(date +%s) - start )) s"
