#!/usr/bin/env bash
# The measuring scripts of bench/ run briefly and report what they promise. A run that drops frames on a
# busy machine fails its benchmark but not this check; anything else the script complains of fails it.
#   bench_smoke_test.sh page BUILD_DIR WEB_DIR   the page's CPU (every process, the GPU process's pixel
#                                                filling in it), first frame and first load
#   bench_smoke_test.sh window BUILD_DIR         the window's CPU and the first frame beside the bare loop
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
what=${1:?page or window} build=${2:?build directory}
failed=0
fail() { echo "bench_smoke: $1" >&2; [ -z "${2:-}" ] || echo "$2" >&2; failed=1; }

# run NAME COMMAND...: its output in $out; it must end well, or exit 3, which the CPU scripts keep for a
# run whose only fault is frames it dropped.
run() {
  local name=$1 status=0
  shift
  out=$("$@" 2>&1) || status=$?
  [ "$status" -eq 0 ] && return
  if [ "$status" -ne 3 ] || ! grep -q 'dropped .*more than 1%' <<<"$out"; then
    fail "$name exited $status" "$out"
  fi
}
# number TEXT PATTERN: the number sed's PATTERN picks out of TEXT (one group), or nothing.
number() { sed -n "s/$2/\1/p" <<<"$1" | head -1; }
positive() { awk -v v="$1" 'BEGIN { exit !(v + 0 > 0) }'; }

if [ "$what" = page ]; then
  web=${3:?web build directory}
  run "the page's CPU" "$root/bench/page_cpu.sh" "$build" "$web" 2 60 1 0 1
  # Both pages' pixels are filled in the GPU process: a count of the renderer alone misses most of it.
  for side in 'bare page' 'game'; do
    line=$(grep "pair 1.*: $side " <<<"$out")
    gpu=$(number "$line" '.*gpu-process \([0-9.]*\).*')
    renderer=$(number "$line" '.*renderer \([0-9.]*\).*')
    positive "${gpu:-0}" && positive "${renderer:-0}" || fail "the $side's CPU lacks the GPU process or the renderer" "$out"
  done
  ratio=$(number "$out" '.*mode 0 at 60 fps, worst seed [0-9]*: ratio median \([0-9.]*\) .*')
  positive "${ratio:-0}" || fail "no ratio for mode 0" "$out"

  run "the page's first frame" "$root/bench/page_first_frame.sh" "$web" 1
  cold=$(number "$out" '.*cold \([0-9.]*\) .*')
  positive "${cold:-0}" || fail "no first frame" "$out"

  # What curl asks for is what a browser's first load asks for: the two counts of bytes sent agree, to
  # the rounding of the figures printed (a file left out is a kilobyte or more).
  run "the page's transfer" "$root/bench/page_transfer.sh" "$build" "$web"
  grep -q '^  index.wasm: .* gzip$' <<<"$out" || fail "the code is not sent gzip" "$out"
  asked=$(sed -n 's/.*; first load: //p' <<<"$out" | awk '{ for (i = 1; i <= NF; ++i) if ($i == "KB") s += $(i - 1) }
    END { print s }')
  seen=$(number "$out" ".*a browser's first load: \([0-9.]*\) KB sent.*")
  awk -v a="${asked:-0}" -v s="${seen:-0}" 'BEGIN { exit !(s > 0 && a - s < 0.25 && s - a < 0.25) }' ||
    fail "curl's first load ($asked KB) is not the browser's ($seen KB)" "$out"
elif [ "$what" = window ]; then
  run "the window's CPU" "$root/bench/window_cpu.sh" "$build" 2 30 1 0 1
  ratio=$(number "$out" '.*mode 0 at 30 fps, worst seed [0-9]*: ratio median \([0-9.]*\) .*')
  positive "${ratio:-0}" || fail "no ratio for mode 0" "$out"
  grep -q 'dropped [0-9]*-[0-9]* of 60' <<<"$out" || fail "no dropped frames counted" "$out"

  run "the first frame" "$root/bench/first_frame.sh" "$build" 1
  bare=$(number "$out" '^dummy drivers: game .*, bare loop \([0-9.]*\) ms.*game - bare.*')
  positive "${bare:-0}" || fail "no bare loop's first frame with the dummy drivers" "$out"
else
  fail "page or window, not $what"
fi
exit $failed
