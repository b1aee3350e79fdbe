#!/usr/bin/env bash
# Headless frames per second per core in steady play (bench/bot_play_bench.cpp): the game alone (a
# recorded bot run with no death, replayed), the bot's decisions alone, and the two together as
# `pellmora --headless --bot` plays; each over REPS repetitions, as a median with its range. The
# benchmark fails (and so does this script) if a frame of play allocated.
#   bench/headless.sh BUILD_DIR [REPS [MIN_TIME]]   (defaults: 5 repetitions of at least 0.5 s)
# Prints one line per benchmark and mode:
#   BM_Game/mode:0: 2,456,000 frames/s median (2,100,000-2,600,000), 0.41 us a frame, 0 allocations a frame
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
reps=${2:-5}
minTime=${3:-0.5}
"$build/bot_play_bench" --benchmark_repetitions="$reps" --benchmark_min_time="$minTime" --benchmark_format=csv \
  2>/dev/null >"${TMPDIR:-/tmp}/headless.$$.csv" || { rm -f "${TMPDIR:-/tmp}/headless.$$.csv"; exit 1; }
awk -F, '
  NR == 1 { for (i = 1; i <= NF; ++i) { gsub("\"", "", $i); col[$i] = i }; next }
  {
    name = $1; gsub("\"", "", name)
    if (name ~ /_(mean|median|stddev|cv)$/) next
    manual = sub("/manual_time", "", name)  # timed by hand: the real time is the time measured
    if (!(name in count)) order[++names] = name
    k = ++count[name]
    fps[name, k] = $col["items_per_second"]; us[name, k] = manual ? $col["real_time"] : $col["cpu_time"]
    if ($col["time_unit"] == "ns") us[name, k] /= 1000
    allocs[name] = $col["allocs_per_frame"]
  }
  function median(a, n, name,   i, j, v, t) {
    for (i = 1; i <= n; ++i) v[i] = a[name, i]
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    lo = v[1]; hi = v[n]
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END {
    for (i = 1; i <= names; ++i) {
      name = order[i]
      m = median(fps, count[name], name); flo = lo; fhi = hi
      u = median(us, count[name], name)
      printf "%s: %d frames/s median (%d-%d), %.2f us a frame, %s allocations a frame\n", name, m, flo, fhi, u, allocs[name]
    }
  }' "${TMPDIR:-/tmp}/headless.$$.csv"
rm -f "${TMPDIR:-/tmp}/headless.$$.csv"
