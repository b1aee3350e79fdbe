#!/usr/bin/env bash
# The leaderboard server under load on loopback (bench/server_load.cpp): distinct bot runs recorded with
# the game, sent from CLIENTS clients at once to a pellmora-server pinned to CORES cores, then the boards
# read READS times; REPS rounds, each on a fresh SQLite file, and their medians and spread. It fails if
# a run was lost, doubled or refused. The figures in docs/server.md are its defaults'. With
# PELLMORA_LOAD_POSTGRES=1 the runs are kept in a PostgreSQL cluster it starts (as the server's tests do).
#   bench/server_load.sh BUILD_DIR [REPS [RUNS [CLIENTS [READS [CORES]]]]]   (defaults: 3 2000 32 20000 6)
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
reps=${2:-3}
runs=${3:-2000}
clients=${4:-32}
reads=${5:-20000}
cores=${6:-6}
for f in pellmora pellmora-server server_load; do
  [ -x "$build/$f" ] || { echo "server_load.sh: $build/$f is not built (cmake --build $build --target $f)" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-server-load.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Bounded: a round that hangs is stopped, not waited on.
timeout $((600 * reps)) "$build/server_load" --game "$build/pellmora" --server "$build/pellmora-server" --dir "$work" \
  --repeat "$reps" --runs "$runs" --clients "$clients" --reads "$reads" --cores "$cores" \
  ${PELLMORA_LOAD_POSTGRES:+--postgres}
