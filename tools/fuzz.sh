#!/usr/bin/env bash
# Fuzzes one file format with libFuzzer: scene (the scene file), save (the saved-progress file) or replay
# (the replay file). First every input that ever crashed (fuzz/regressions/<kind>/) is fed again, then the
# fuzzer runs for SECONDS (60 by default) from fuzz/corpus/<kind>/ and its own growing corpus. A new crash
# is copied into fuzz/regressions/<kind>/, to be committed with its fix.
# usage: tools/fuzz.sh [VARIANT_DIR] KIND [SECONDS]   (VARIANT_DIR: a tools/variant_build.sh clang folder;
#        without it the variant is built first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 2 ] && [ -d "$1" ]; then
  dir=$1; shift
else
  dir=$root/build/variants/clang
  "$root/tools/variant_build.sh" clang "$dir"
fi
kind=${1:?usage: fuzz.sh [VARIANT_DIR] scene|save|replay [SECONDS]}
seconds=${2:-60}
bin=$dir/${kind}_fuzz
[ -x "$bin" ] || { echo "fuzz.sh: no fuzzer $bin (kinds: scene, save, replay)" >&2; exit 2; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

regressions=$root/fuzz/regressions/$kind
mapfile -t kept < <(find "$regressions" -type f ! -name '.*' | sort)
if [ ${#kept[@]} -gt 0 ]; then
  "$bin" "${kept[@]}" >"$dir/fuzz-$kind-regressions.log" 2>&1 || {
    tail -n 60 "$dir/fuzz-$kind-regressions.log" >&2
    echo "fuzz: a kept input of $kind crashes again (see above)" >&2
    exit 1
  }
  echo "fuzz: $kind: ${#kept[@]} kept inputs replayed"
fi

corpus=$dir/fuzz-corpus/$kind
artifacts=$dir/fuzz-artifacts/$kind/
seeds=$dir/fuzz-seeds/$kind
rm -rf "$artifacts"
mkdir -p "$corpus" "$artifacts" "$seeds"
cp -f "$root/fuzz/corpus/$kind/"* "$seeds/" 2>/dev/null || true
dict=()
if [ "$kind" = scene ]; then
  cp -f "$root/scene/pellmora.scene.json" "$seeds/"
  # Every string of the game's scene file is a word the fuzzer may splice in.
  grep -o '"[A-Za-z0-9_]*"' "$root/scene/pellmora.scene.json" | sort -u >"$dir/fuzz-scene.dict"
  printf '"{"\n"}"\n"["\n"]"\n":"\n","\n"true"\n"false"\n"null"\n"-1"\n"1e39"\n' >>"$dir/fuzz-scene.dict"
  dict=(-dict="$dir/fuzz-scene.dict")
fi
if [ "$kind" = save ]; then
  # The save's words and the edges of its numbers.
  printf '"pellmora-save "\n"coins="\n"best="\n"character="\n"muted="\n"checksum="\n"name="\n"key="\n"server=http://"\n"pending0="\n"\\x0a"\n"9223372036854775807"\n"9223372036854775808"\n"-1"\n"0"\n' \
    >"$dir/fuzz-save.dict"
  dict=(-dict="$dir/fuzz-save.dict")
fi
if [ "$kind" = replay ]; then
  cp -f "$root/tests/data/replays/"*.replay "$seeds/"  # files of the first format version
fi
if [ "$kind" = replay ] && [ ! -s "$seeds/bot0.replay" ] && [ -x "$dir/pellmora" ]; then
  # A real recording as a seed: the bot's first 300 frames of each mode.
  for mode in 0 1 2; do
    "$dir/pellmora" --headless --bot --mode $mode --frames 300 --record "$seeds/bot$mode.replay" >/dev/null
  done
fi

log=$dir/fuzz-$kind.log
status=0
"$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts" "${dict[@]}" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$log" | sed "s/^/fuzz: $kind: /" || true
if [ $status -ne 0 ]; then
  tail -n 60 "$log" >&2
  mkdir -p "$regressions"
  for f in "$artifacts"*; do
    [ -f "$f" ] || continue
    cp -f "$f" "$regressions/"
    echo "fuzz: $kind: kept $(basename "$f") in fuzz/regressions/$kind/; commit it with the fix" >&2
    "$bin" "$f" 2>&1 | tail -n 40 >&2 || true
  done
  exit 1
fi
echo "fuzz: $kind: ${seconds} s without a crash"
