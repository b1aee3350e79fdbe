#!/usr/bin/env bash
# The benchmarks' allocation check (bench/alloc_counter.h, bench/bench_support.h): a steady frame that
# allocates fails its benchmark and the program exits 1, naming what allocated; the real frames of every
# benchmark of the game allocate nothing, and their programs exit 0.
# usage: bench_allocations_test.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: bench_allocations_test.sh BUILD_DIR}
out=$(mktemp "${TMPDIR:-/tmp}/pellmora-bench-XXXXXX")
trap 'rm -f "$out"' EXIT
failed=0
# run STATUS PROGRAM ARGS...: a short run of the program's benchmarks, which must end with STATUS.
run() {
  local want=$1 status=0
  shift
  "$build/$1" "${@:2}" --benchmark_min_time=0.01 >"$out" 2>&1 || status=$?
  if [ "$status" -ne "$want" ]; then
    echo "bench_allocations: $* exited $status, not $want:" >&2
    cat "$out" >&2
    failed=1
  fi
}

run 1 planted_allocation_bench --benchmark_filter='planted:1'
grep -q "steady frames allocated" "$out" || { echo "bench_allocations: the planted allocation is not named:" >&2; cat "$out" >&2; failed=1; }
run 0 planted_allocation_bench --benchmark_filter='planted:0'
# Both at once: the frame that allocates fails the program, the other passes beside it.
run 1 planted_allocation_bench
grep -q "planted:0 .*allocs_per_frame=0" "$out" || { echo "bench_allocations: the quiet frame did not pass:" >&2; cat "$out" >&2; failed=1; }

for bench in bot_play_bench course_bench engine_frame_bench pickups_bench; do
  run 0 "$bench"
done
run 0 engine_costs_bench --benchmark_filter=BM_PoolTake  # the one that counts allocations (the others time teardown)

[ "$failed" -eq 0 ] && echo "bench_allocations: passed"
exit "$failed"
