#!/usr/bin/env bash
# Heap allocations per drawn frame of play in the window, counted for every allocation function
# (bench/alloc_counter.h): ours, which must be 0 (the test fails otherwise), and those of SDL and the
# drivers beneath it, reported apart. Runs the window test that steps and draws frames of play in each
# mode with the bot, with SDL's dummy video driver (its software renderer), then under Xvfb with the
# x11 driver (OpenGL on Mesa) and with SDL's software renderer there.
#   bench/allocations.sh BUILD_DIR
# Prints, per driver and mode, "mode M: ours 0, SDL and beneath: N allocations a frame".
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
filter='Modes/WindowModeTest.ADrawnFrameAllocatesNothingOncePlayIsUnderWay/*'
run() {  # label, then the environment and command
  local label=$1
  shift
  echo "$label:"
  env "$@" "$build/pellmora_window_tests" --gtest_filter="$filter" 2>&1 |
    grep -E '^(mode [0-9]: ours|\[  (PASSED|FAILED) )' | sed 's/^/  /'
}
run "dummy driver (SDL's software renderer)" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
run "Xvfb, OpenGL" xvfb-run -a -s "-screen 0 1920x1080x24" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
run "Xvfb, SDL's software renderer" xvfb-run -a -s "-screen 0 1920x1080x24" env SDL_VIDEODRIVER=x11 \
  SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
