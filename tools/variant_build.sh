#!/usr/bin/env bash
# Builds one variant of the game in its own folder, for the long checks:
#   asan   g++ at -O0 with AddressSanitizer and UndefinedBehaviorSanitizer, with the window and the tests:
#          the sanitized suite (tools/sanitized_suite.sh), the soak, the starved pools, and the -O0 side
#          of the determinism check
#   clang  clang at -O2 with both sanitizers and the libFuzzer targets: the fuzzers, and the clang side
#          of the determinism check
# usage: tools/variant_build.sh asan|clang [DIR]   (DIR defaults to build/variants/<variant>)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
variant=${1:?usage: variant_build.sh asan|clang [DIR]}
dir=${2:-$root/build/variants/$variant}
# Compile jobs: PELLMORA_JOBS, or half the cores (at least one), since ctest runs both variants' builds side
# by side and beside other tests.
cores=$(nproc)
jobs=${PELLMORA_JOBS:-$((cores > 1 ? cores / 2 : 1))}
case $variant in
  asan)
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ -DPELLMORA_SANITIZE=ON \
      -DPELLMORA_WINDOW=ON >/dev/null
    targets=(pellmora pellmora_tests pellmora_window_tests save_kill_writer)
    # The server and its tests where their libraries were found (the sanitized suite runs what is built).
    known=$(cmake --build "$dir" --target help)
    if grep -q pellmora_server_tests <<<"$known"; then
      targets+=(pellmora-server pellmora_server_tests)
    fi
    cmake --build "$dir" -j"$jobs" --target "${targets[@]}"
    ;;
  clang)
    # The sanitizers are given here rather than through PELLMORA_SANITIZE: clang 14 cannot emit the function
    # sanitizer's data beside the fuzzer's coverage for coroutines, so that one check is left out. Its
    # warnings show without stopping it (no PELLMORA_WERROR): the g++ builds, where they are errors, judge.
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function \
-fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DPELLMORA_SANITIZE=OFF -DPELLMORA_FUZZ=ON \
      -DPELLMORA_WINDOW=OFF >/dev/null
    cmake --build "$dir" -j"$jobs" --target pellmora scene_fuzz save_fuzz replay_fuzz
    ;;
  *)
    echo "variant_build.sh: unknown variant \"$variant\" (asan or clang)" >&2
    exit 2
    ;;
esac
