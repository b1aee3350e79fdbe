#!/usr/bin/env bash
# Determinism: a run recorded by one build replays hash for hash in every other: g++ at -O2 (the normal
# build), g++ at -O0 and clang at -O2 (the two sanitizer variants). Each build records each mode (the
# bot plays and restarts after deaths), and every build replays every recording. The bot too decides
# alike in every build: the recordings of one mode, taps and hashes, are the same file in all of them.
# usage: tools/determinism.sh PELLMORA_BINARY... (two or more; with none: build/pellmora and both variants,
#        built first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bins=("$@")
if [ ${#bins[@]} -eq 0 ]; then
  "$root/tools/variant_build.sh" asan
  "$root/tools/variant_build.sh" clang
  bins=("$root/build/pellmora" "$root/build/variants/asan/pellmora" "$root/build/variants/clang/pellmora")
fi
[ ${#bins[@]} -ge 2 ] || { echo "determinism.sh: needs two builds or more" >&2; exit 2; }
frames=${PELLMORA_DETERMINISM_FRAMES:-9000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
failed=0
for i in "${!bins[@]}"; do
  for mode in 0 1 2; do
    rec=$work/build$i-mode$mode.replay
    "${bins[$i]}" --headless --bot --restart --mode "$mode" --seed $((11 + mode)) --frames "$frames" \
      --record "$rec" >"$work/rec.out"
    for j in "${!bins[@]}"; do
      if ! "${bins[$j]}" --headless --replay "$rec" >"$work/play.out" 2>"$work/play.err"; then
        echo "determinism: mode $mode recorded by ${bins[$i]} does not replay in ${bins[$j]}:" >&2
        cat "$work/play.err" >&2
        failed=1
      elif [ "$(sed 's/ taps=[0-9]*//' "$work/rec.out")" != "$(sed 's/ hashes_checked=[0-9]*//' "$work/play.out")" ]; then
        echo "determinism: mode $mode: summaries differ: $(cat "$work/rec.out") / $(cat "$work/play.out")" >&2
        failed=1
      fi
    done
    if [ "$i" -gt 0 ] && ! cmp -s "$work/build0-mode$mode.replay" "$rec"; then
      echo "determinism: mode $mode: the bot played differently in ${bins[$i]} than in ${bins[0]}" \
        "(first differing byte: $(cmp "$work/build0-mode$mode.replay" "$rec" | sed 's/.*differ: //'))" >&2
      failed=1
    fi
    echo "determinism: mode $mode recorded by build $i ($(cat "$work/rec.out")) replays in all ${#bins[@]} builds"
  done
done
exit $failed
