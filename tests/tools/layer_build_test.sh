#!/usr/bin/env bash
# Each planted file of tests/layers includes a header of its own layer and then one of a layer above it;
# the build must stop at the second, naming it: a layer's target reaches only the layers under it. The
# header must be one the tree has, or its refusal would prove nothing.
# Usage: layer_build_test.sh SOURCE_DIR BUILD_DIR (TARGET HEADER)...
set -uo pipefail
source=$1 build=$2
shift 2
status=0
while (($# >= 2)); do
  target=$1 header=$2
  shift 2
  if [ ! -f "$source/$header" ]; then
    echo "FAIL: $target plants an include of $header, which the tree does not have"
    status=1
  elif output=$(cmake --build "$build" --target "$target" 2>&1); then
    echo "FAIL: $target built: an include of $header from below its layer went through"
    status=1
  elif ! grep -Eq "$header.*(No such file|not found)|'$header' file not found" <<<"$output"; then
    echo "FAIL: $target failed, but not on $header:"
    echo "$output" | tail -20
    status=1
  else
    echo "ok: $target stops at $header"
  fi
done
exit $status
