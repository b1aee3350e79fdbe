#!/usr/bin/env bash
# Start to first drawn frame, from process start (the wall clock just before the program is started, to
# the wall clock at its first present, which each program prints): the game with SDL's dummy drivers
# (no display, silent audio device), and the bare SDL2 loop (bench/bare_sdl_loop.cpp) started the same
# way, in turn, run after run; then under Xvfb the two the same way, in turn on one display.
#   bench/first_frame.sh BUILD_DIR [RUNS]   (default 7)
# Prints each set's median with its range, in milliseconds, and the game's less the bare loop's, run by run:
#   dummy drivers: game 24.1 ms median (22.0-27.3), bare loop 15.2 ms median (...), game - bare 8.9 ms median (...) over 7 runs
#   Xvfb: game 180.2 ms median (...), bare loop 150.3 ms median (...), game - bare 29.9 ms median (...)
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
runs=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One measurement per line into the named file: started by a shell that notes the time first.
cat >"$work/measure.sh" <<'EOF'
set -euo pipefail
what=$1 out=$2
shift 2
start=${EPOCHREALTIME/[.,]/}
"$@" >"$out.log"
first=$(sed -n 's/.*first_frame_clock_us=\([0-9]*\).*/\1/p' "$out.log" | head -1)
[ -n "$first" ] || { echo "first_frame.sh: $what printed no first frame" >&2; cat "$out.log" >&2; exit 1; }
echo $(( first - start )) >>"$out"
EOF

game=("$build/pellmora" --frames 1 --mode 0 --data-dir "$work/data" --stats)
for _ in $(seq 1 "$runs"); do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy bash "$work/measure.sh" game "$work/dummy" "${game[@]}"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy bash "$work/measure.sh" 'the bare loop' "$work/dummybare" \
    "$build/bare_sdl_loop" 0.001
done
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c "
  for _ in \$(seq 1 $runs); do
    SDL_AUDIODRIVER=dummy bash '$work/measure.sh' game '$work/xgame' ${game[*]}
    bash '$work/measure.sh' 'the bare loop' '$work/xbare' '$build/bare_sdl_loop' 0.001
  done
"
paste -d' ' "$work/dummy" "$work/dummybare" | awk '{ print $1 - $2 }' >"$work/dummydiff"
paste -d' ' "$work/xgame" "$work/xbare" | awk '{ print $1 - $2 }' >"$work/xdiff"

summary() {  # microsecond values, one a line -> "median ms (min-max)"
  sort -g "$1" | awk '{ v[NR] = $1 / 1000 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.1f ms median (%.1f-%.1f)", m, v[1], v[NR] }'
}
echo "dummy drivers: game $(summary "$work/dummy"), bare loop $(summary "$work/dummybare")," \
  "game - bare $(summary "$work/dummydiff") over $runs runs"
echo "Xvfb: game $(summary "$work/xgame"), bare loop $(summary "$work/xbare"), game - bare $(summary "$work/xdiff")" \
  "over $runs runs"
