#!/usr/bin/env bash
# Builds the browser build into DIR: the headless runner and the trigonometry check for node, and the page.
# ICON_TOOL: a native pellmora that draws the page's icons (else the build makes one of its own).
# Usage: web_build.sh DIR [ICON_TOOL]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
args=(-S "$root" -B "$1" -DCMAKE_BUILD_TYPE=Release ${2:+-DPELLMORA_ICON_TOOL="$2"})
emcmake cmake "${args[@]}" >/dev/null 2>&1 || emcmake cmake "${args[@]}"
cmake --build "$1" -j4
