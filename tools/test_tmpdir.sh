#!/usr/bin/env bash
# The test suite's own temporary folder, which ctest hands every test as TMPDIR (CMakeLists.txt):
#   tools/test_tmpdir.sh fresh DIR   makes DIR, empty, before the first test
#   tools/test_tmpdir.sh left DIR    after the last test: fails, naming them, if the tests left files there
# What is left stays for a look; the next run's fresh clears it.
set -euo pipefail
step=${1:?usage: test_tmpdir.sh fresh|left DIR}
dir=${2:?usage: test_tmpdir.sh fresh|left DIR}
case $step in
  fresh)
    rm -rf "$dir"
    mkdir -p "$dir"
    ;;
  left)
    left=$(find "$dir" -mindepth 1 -maxdepth 1 -printf '  %f\n' | sort)
    if [ -n "$left" ]; then
      echo "the tests left these in their temporary folder $dir:" >&2
      echo "$left" >&2
      exit 1
    fi
    echo "the tests left nothing in $dir"
    ;;
  *)
    echo "test_tmpdir.sh: unknown step \"$step\" (fresh or left)" >&2
    exit 2
    ;;
esac
