#!/usr/bin/env bash
# tools/rescene_replay.py on the kept replays: pointed at a copy of the scene file whose only edit is a
# comment, each replays hash for hash (and without the tool the game refuses it: another scene file);
# pointed at a copy whose edit changes play, it fails at a state hash. The tool refuses what is not a
# replay, or a replay with a bad checksum, and leaves it as it was.
# usage: rescene_replay_test.sh PELLMORA_BINARY SOURCE_DIR
set -euo pipefail
game=${1:?usage: rescene_replay_test.sh PELLMORA_BINARY SOURCE_DIR}
root=${2:?usage: rescene_replay_test.sh PELLMORA_BINARY SOURCE_DIR}
tool=$root/tools/rescene_replay.py
work=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-rescene-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "rescene_replay: $*" >&2
  failed=1
}
# expect STATUS WHAT COMMAND...: runs the command, its output kept in $work/out.
expect() {
  local want=$1 what=$2 status=0
  shift 2
  "$@" >"$work/out" 2>&1 || status=$?
  [ "$status" -eq "$want" ] || { fail "$what: exit $status, not $want:"; cat "$work/out" >&2; }
}

scene=$root/scene/pellmora.scene.json
sed '1s|^// Pellmora.s one scene\.|// The one scene of Pellmora.|' "$scene" >"$work/comment.scene.json"
sed 's|"speedDash": 24,|"speedDash": 25,|' "$scene" >"$work/play.scene.json"
cmp -s "$scene" "$work/comment.scene.json" && fail "the comment edit changed nothing: the scene's first line is new"
cmp -s "$scene" "$work/play.scene.json" && fail "the play edit changed nothing: the dash speed is no longer 24"

for mode in 0 1 2; do
  kept=$root/tests/data/replays/mode$mode.replay
  cp "$kept" "$work/comment$mode.replay"
  expect 2 "mode $mode, not re-pointed, with the edited comment" \
    "$game" --headless --replay "$work/comment$mode.replay" --scene "$work/comment.scene.json"
  expect 0 "mode $mode: re-pointing" python3 "$tool" "$work/comment.scene.json" "$work/comment$mode.replay"
  expect 0 "mode $mode, re-pointed at the edited comment" \
    "$game" --headless --replay "$work/comment$mode.replay" --scene "$work/comment.scene.json"
  # Re-pointed at the game's own scene, it is the kept file again, byte for byte.
  expect 0 "mode $mode: re-pointing back" python3 "$tool" "$scene" "$work/comment$mode.replay"
  cmp -s "$kept" "$work/comment$mode.replay" || fail "mode $mode: pointed back, it is not the kept file"

  cp "$kept" "$work/play$mode.replay"
  expect 0 "mode $mode: re-pointing" python3 "$tool" "$work/play.scene.json" "$work/play$mode.replay"
  expect 1 "mode $mode, re-pointed at a faster dash" \
    "$game" --headless --replay "$work/play$mode.replay" --scene "$work/play.scene.json"
  grep -q "hash" "$work/out" || { fail "mode $mode: the failed replay names no hash:"; cat "$work/out" >&2; }
done

# What the tool refuses, left as it was.
printf 'not a replay at all, but long enough to hold a header' >"$work/text.replay"
cp "$root/tests/data/replays/mode0.replay" "$work/bad.replay"
printf '\x01' | dd of="$work/bad.replay" bs=1 seek=40 conv=notrunc status=none  # an input byte: the checksum no longer fits
cmp -s "$work/bad.replay" "$root/tests/data/replays/mode0.replay" && fail "the spoilt replay is the kept one"
cp "$work/bad.replay" "$work/bad.before"
expect 2 "a file that is not a replay" python3 "$tool" "$scene" "$work/text.replay"
expect 2 "a replay with a bad checksum" python3 "$tool" "$work/comment.scene.json" "$work/bad.replay"
cmp -s "$work/bad.replay" "$work/bad.before" || fail "the replay with a bad checksum was rewritten"
expect 2 "no replay named" python3 "$tool" "$scene"

[ "$failed" -eq 0 ] && echo "rescene_replay: passed"
exit "$failed"
