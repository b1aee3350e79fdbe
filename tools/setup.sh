#!/usr/bin/env bash
# Installs the Debian packages the build needs, then configures and builds into build/.
# Sourced by ./run and ./test.
set -euo pipefail
PELLMORA_PACKAGES=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-image-dev xvfb xauth clang libclang-rt-14-dev valgrind)
# The browser build and its checks: ./test and ./run --web set PELLMORA_WEB=1 before sourcing this.
if [ "${PELLMORA_WEB:-0}" = 1 ]; then
  PELLMORA_PACKAGES+=(emscripten)
  if [ "${PELLMORA_WEB_BROWSER:-1}" = 1 ]; then
    PELLMORA_PACKAGES+=(chromium)
    command -v npm >/dev/null || PELLMORA_PACKAGES+=(npm)
  fi
fi

pellmora_missing_packages() {
  local missing=()
  for p in "${PELLMORA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

pellmora_install_packages() {
  local missing
  missing=$(pellmora_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing" >&2
    apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
  else
    echo "Pellmora needs these Debian packages: $missing" >&2
    echo "Install them with: sudo apt-get install $missing" >&2
    exit 1
  fi
}

pellmora_build() {
  local dir=$1; shift
  cmake -S "$PELLMORA_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

# The browser page: index.html, its .js and .wasm, in DIR/page.
pellmora_build_web() {
  local dir=$1; shift
  emcmake cmake -S "$PELLMORA_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null 2>&1 ||
    emcmake cmake -S "$PELLMORA_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$dir" -j4 --target pellmora_page
}

# The browser test's driver, from the npm registry as the lockfile pins it; no browser download.
pellmora_install_page_test() {
  local dir=$PELLMORA_ROOT/tests/web
  [ -f "$dir/node_modules/.package-lock.json" ] && [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ] &&
    return 0
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

PELLMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pellmora_install_packages
if [ "${PELLMORA_WEB:-0}" = 1 ] && [ "${PELLMORA_WEB_BROWSER:-1}" = 1 ]; then
  pellmora_install_page_test
fi
