#!/usr/bin/env bash
# CPU use of the game playing at 30 fps in a real window under Xvfb, beside a bare SDL2 loop that clears,
# fills 40 rectangles and presents at 30 fps (bench/bare_sdl_loop.cpp), both on the same display at
# once. Prints each one's CPU seconds and the ratio.
#   bench/window_cpu.sh BUILD_DIR [SECONDS] [FPS]   (defaults 30 s and 30 frames a second; both draw at FPS,
#   the game still steps at 30; extra env such as SDL_RENDER_DRIVER passes on)
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
seconds=${2:-30}
fps=${3:-30}
frames=$((seconds * 30))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c "
  /usr/bin/time -f '%U %S' -o '$work/bare' '$build/bare_sdl_loop' $seconds $fps >/dev/null &
  SDL_AUDIODRIVER=dummy /usr/bin/time -f '%U %S' -o '$work/game' '$build/pellmora' --frames $frames --fps $fps --tap-every 20 \
    --restart --data-dir '$work/data' --stats > '$work/stats'
  wait
"
read -r bu bs < "$work/bare"
read -r gu gs < "$work/game"
cat "$work/stats"
awk -v bu="$bu" -v bs="$bs" -v gu="$gu" -v gs="$gs" -v s="$seconds" 'BEGIN {
  b = bu + bs; g = gu + gs;
  printf "bare loop: %.2f s CPU in %d s (%.1f%% of a core)\n", b, s, 100 * b / s;
  printf "game:      %.2f s CPU in %d s (%.1f%% of a core)\n", g, s, 100 * g / s;
  printf "ratio game / bare: %.2f\n", g / b }'
