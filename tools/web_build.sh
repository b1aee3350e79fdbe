#!/usr/bin/env bash
# Builds the browser build into DIR: the headless runner and the trigonometry check for node, and the page.
# Usage: web_build.sh DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
emcmake cmake -S "$root" -B "$1" -DCMAKE_BUILD_TYPE=Release >/dev/null 2>&1 ||
  emcmake cmake -S "$root" -B "$1" -DCMAKE_BUILD_TYPE=Release
cmake --build "$1" -j4
