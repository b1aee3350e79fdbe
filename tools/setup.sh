#!/usr/bin/env bash
# Sourced by ./run and ./test: installs the Debian packages a step needs, and configures and builds into a
# build folder with its progress shown on standard error (standard output stays the game's own).
set -euo pipefail
# What the game needs to build and play.
PELLMORA_GAME_PACKAGES=(cmake g++ make pkg-config nlohmann-json3-dev libsdl2-dev libsdl2-image-dev libcpp-httplib-dev)
# What the tests, the benchmarks, the long checks and the package need beside it.
PELLMORA_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth clang libclang-rt-14-dev valgrind
  dpkg-dev stress)
# The leaderboard server (server/, docs/server.md): HTTP, SQLite and PostgreSQL's client library, and
# PostgreSQL itself for its tests, which start a cluster of their own.
PELLMORA_SERVER_PACKAGES=(libcpp-httplib-dev libsqlite3-dev libpqxx-dev)
PELLMORA_TEST_PACKAGES+=("${PELLMORA_SERVER_PACKAGES[@]}" postgresql)
# The browser build: what ./run --web needs (its JSON library is the system's header-only one), with
# what the desktop game needs, which draws the page's icons.
PELLMORA_WEB_PACKAGES=(cmake make nlohmann-json3-dev emscripten g++ pkg-config libsdl2-dev libsdl2-image-dev libcpp-httplib-dev)
# The browser build's checks in ./test: the build, node to replay under, headless chromium for the page
# and npm to install its driver (Debian's nodejs may come with npm already).
PELLMORA_TEST_PACKAGES+=(emscripten chromium)
command -v npm >/dev/null || PELLMORA_TEST_PACKAGES+=(npm)
# Compile jobs; the machine's cores unless PELLMORA_JOBS says otherwise.
PELLMORA_JOBS=${PELLMORA_JOBS:-$(nproc)}
# ./test's build folder and its first configure's extra options (CI: its own folder, warnings as errors).
PELLMORA_BUILD=${PELLMORA_BUILD:-}
PELLMORA_CMAKE_ARGS=${PELLMORA_CMAKE_ARGS:-}

# The packages of "$@" that are not installed, on one line.
pellmora_missing_packages() {
  local installed
  installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "$@" 2>/dev/null | awk '$2 == "installed" {print $1}')
  local missing=()
  for p in "$@"; do
    grep -qx "$p" <<<"$installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

pellmora_install_packages() {
  local missing
  missing=$(pellmora_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "pellmora: installing Debian packages: $missing (with what they need; a few minutes the first time)" >&2
    apt-get update -q >&2
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing >&2
  else
    echo "pellmora: these Debian packages are needed: $missing" >&2
    echo "pellmora: install them with: sudo apt-get install $missing" >&2
    exit 1
  fi
}

# pellmora_configure DIR: configures DIR (RelWithDebInfo unless it is configured already). Its messages
# show the first time only; later they show only if it fails.
pellmora_configure() {
  local dir=$1 out
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    echo "pellmora: configuring $dir" >&2
    # shellcheck disable=SC2086
    cmake -S "$PELLMORA_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo $PELLMORA_CMAKE_ARGS >&2
  elif ! out=$(cmake -S "$PELLMORA_ROOT" -B "$dir" 2>&1); then
    echo "$out" >&2
    return 1
  fi
}

# pellmora_build DIR [TARGET...]: builds those targets (all by default), a line per file compiled.
pellmora_build() {
  local dir=$1; shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  # The build's own status, whatever the filter finds (pipefail is on).
  cmake --build "$dir" -j"$PELLMORA_JOBS" "${targets[@]}" |
    { grep --line-buffered -v -e 'Built target' -e 'Consolidate compiler generated dependencies' >&2 || true; }
}

# pellmora_build_web DIR: the browser page (index.html, its .js and .wasm, the manifest, the icons and
# the service worker) in DIR/page, configured with emscripten the first time (Release: the page is
# downloaded), a line per file compiled. The icons' native pellmora is built in DIR/host.
pellmora_build_web() {
  local dir=$1
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    echo "pellmora: configuring $dir for the browser" >&2
    emcmake cmake -S "$PELLMORA_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release >&2
  fi
  pellmora_build "$dir" pellmora_page
}

# pellmora_board_file: the board ./run --web keeps, in the user's data folder as the game's save is
# (XDG_DATA_HOME's, or ~/.local/share: an XDG_DATA_HOME that is not absolute is ignored, as the game does).
pellmora_board_file() {
  local data=${XDG_DATA_HOME:-}
  if [ -n "$data" ] && [ "${data#/}" = "$data" ]; then
    echo "pellmora: XDG_DATA_HOME ($data) is not an absolute path, so it is ignored" >&2
    data=
  fi
  data=${data:-$HOME/.local/share}/Pellmora
  mkdir -p "$data"
  echo "$data/board.sqlite"
}

# The browser page test's driver, from the npm registry as tests/web/package-lock.json pins it (no browser
# download: the test drives Debian's chromium). ./test runs it.
pellmora_install_page_test() {
  local dir=$PELLMORA_ROOT/tests/web
  [ -f "$dir/node_modules/.package-lock.json" ] && [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ] &&
    return 0
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

PELLMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PELLMORA_BUILD=${PELLMORA_BUILD:-$PELLMORA_ROOT/build}
