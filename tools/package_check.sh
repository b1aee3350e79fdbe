#!/usr/bin/env bash
# Checks the install and the Debian package as a player or a packager gets them.
#   install  cmake --install into a fresh prefix; the installed game plays headless from there, reads the
#            scene file installed beside it, and the desktop entry and the icons are in place; where the
#            build has pellmora-server, it plays a run the installed game recorded, on that scene file
#   deb      cpack -G DEB; the package lists the right dependencies and files, and the game unpacked from
#            it plays headless
# usage: tools/package_check.sh install|deb BUILD_DIR
set -euo pipefail
check=${1:?usage: package_check.sh install|deb BUILD_DIR}
build=$(cd "${2:?usage: package_check.sh install|deb BUILD_DIR}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "package_check $check: $*" >&2
  exit 1
}

# A PNG of SIZE x SIZE pixels: the signature, then the IHDR chunk's width and height (big-endian).
check_png() {
  local file=$1 size=$2
  [ -f "$file" ] || fail "no icon at $file"
  local head
  head=$(od -An -tx1 -N24 "$file" | tr -d ' \n')
  [ "${head:0:16}" = 89504e470d0a1a0a ] || fail "$file is not a PNG"
  [ $((16#${head:32:8})) -eq "$size" ] && [ $((16#${head:40:8})) -eq "$size" ] || fail "$file is not ${size}x$size"
}

# The game installed under PREFIX plays headless from another folder, on the scene file installed with it.
check_prefix() {
  local prefix=$1
  for f in bin/pellmora share/pellmora/pellmora.scene.json share/applications/pellmora.desktop; do
    [ -f "$prefix/$f" ] || fail "$f is missing from $prefix"
  done
  for size in 48 64 128 256; do check_png "$prefix/share/icons/hicolor/${size}x$size/apps/pellmora.png" "$size"; done
  grep -qx 'Exec=pellmora' "$prefix/share/applications/pellmora.desktop" || fail "the desktop entry does not start pellmora"
  grep -qx 'Icon=pellmora' "$prefix/share/applications/pellmora.desktop" || fail "the desktop entry has not the icon"

  local out
  out=$(cd "$work" && "$prefix/bin/pellmora" --headless --mode 1 --frames 300 --tap-every 10) ||
    fail "the installed game did not play: $out"
  [[ $out == *frames=300* ]] || fail "unexpected summary: $out"
  # Proof that it reads its own scene file: spoilt, the game names that file and exits 2.
  local scene=$prefix/share/pellmora/pellmora.scene.json
  cp "$scene" "$work/scene.good"
  echo '{' >"$scene"
  local status=0 err
  err=$(cd "$work" && "$prefix/bin/pellmora" --headless --frames 10 2>&1 >/dev/null) || status=$?
  cp "$work/scene.good" "$scene"
  [ "$status" -eq 2 ] || fail "with its scene file spoilt the installed game exited $status, not 2"
  [[ $err == *"$scene"* ]] || fail "the installed game did not read $scene: $err"
  [ -x "$build/pellmora-server" ] && check_server "$prefix"
  return 0
}

# The server, where the build has it: installed beside the game, it plays a run the installed game
# recorded, and it reads the scene file installed with them.
check_server() {
  local prefix=$1 scene=$1/share/pellmora/pellmora.scene.json verdict status=0 err
  [ -f "$prefix/bin/pellmora-server" ] || fail "bin/pellmora-server is missing from $prefix"
  (cd "$work" && "$prefix/bin/pellmora" --headless --bot --mode 1 --frames 600 --record "$work/run.replay" >/dev/null) ||
    fail "the installed game did not record a run"
  verdict=$(cd "$work" && "$prefix/bin/pellmora-server" --worker <"$work/run.replay")
  [[ $verdict == *'"accepted":true'* ]] || fail "the installed server refused the installed game's run: $verdict"
  echo '{' >"$scene"
  err=$(cd "$work" && "$prefix/bin/pellmora-server" --port 0 --db "$work/runs.sqlite" 2>&1 >/dev/null) || status=$?
  cp "$work/scene.good" "$scene"
  [ "$status" -eq 2 ] && [[ $err == *"$scene"* ]] || fail "the installed server did not read $scene (status $status): $err"
}

case $check in
  install)
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    check_prefix "$work/prefix"
    ;;
  deb)
    (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null) || fail "cpack failed"
    deb=$(ls "$work"/out/pellmora_*.deb 2>/dev/null | head -n1)
    [ -n "$deb" ] || fail "cpack made no .deb in $work/out"
    info=$(dpkg-deb --info "$deb")
    for field in 'Package: pellmora' 'Section: games' 'Architecture: '; do
      grep -q "^ $field" <<<"$info" || fail "the package's control has no \"$field\":"$'\n'"$info"
    done
    depends=$(sed -n 's/^ Depends: //p' <<<"$info")
    for lib in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0; do
      [[ $depends == *"$lib "* || $depends == *"$lib,"* || $depends == *"$lib" ]] ||
        fail "Depends lacks $lib: $depends"
    done
    # The board's client: the library's package carries its version in its name.
    [[ $depends == *libcpp-httplib* ]] || fail "Depends lacks libcpp-httplib: $depends"
    contents=$(dpkg-deb --contents "$deb")
    for f in ./usr/bin/pellmora ./usr/share/pellmora/pellmora.scene.json ./usr/share/applications/pellmora.desktop \
             ./usr/share/icons/hicolor/256x256/apps/pellmora.png; do
      grep -q " $f\$" <<<"$contents" || fail "the package does not hold $f"
    done
    ! grep -q -e '/include/' -e '\.a$' -e 'pellmora_tests' <<<"$contents" || fail "the package holds build files"
    dpkg-deb -x "$deb" "$work/root"
    if [ -x "$build/pellmora-server" ]; then
      server_deb=$(ls "$work"/out/pellmora-server_*.deb 2>/dev/null | head -n1)
      [ -n "$server_deb" ] || fail "cpack made no pellmora-server .deb in $work/out"
      server_depends=$(dpkg-deb --info "$server_deb" | sed -n 's/^ Depends: //p')
      for lib in pellmora libsqlite3-0 libpqxx libcpp-httplib; do
        [[ $server_depends == *"$lib"* ]] || fail "pellmora-server's Depends lacks $lib: $server_depends"
      done
      dpkg-deb -x "$server_deb" "$work/root"
    fi
    check_prefix "$work/root/usr"
    ;;
  *)
    echo "package_check.sh: unknown check \"$check\" (install or deb)" >&2
    exit 2
    ;;
esac
