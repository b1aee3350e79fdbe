#!/usr/bin/env bash
# The bytes pellmora-server sends for a first load of the page, gzip taken as a browser takes it (curl
# --compressed against the server on 127.0.0.1, a free port): the page's own requests (the page, its code,
# the icon and manifest its head names, the worker), then the worker's install, which fetches every file of
# its list again past the HTTP cache to keep them for offline play. Bodies as sent, and the headers beside.
# Then, where chromium and tests/web's puppeteer-core are installed, a fresh browser's first load from the
# same server, counted on a relay in between (bench/page_bench.mjs first-load).
#   bench/page_transfer.sh DESKTOP_BUILD WEB_DIR
# Prints each file's bytes sent and the sums, in KB of 1,000 bytes:
#   index.wasm: 361.8 KB sent (1106.8 KB as a file), gzip
#   the page's own requests: 397.1 KB bodies + 2.1 KB headers; the worker's install: ...; first load: ...
set -euo pipefail
build=$(cd "${1:?desktop build directory}" && pwd)
web=$(cd "${2:?web build directory}" && pwd)
work=$(mktemp -d)
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

mkfifo "$work/said"
"$build/pellmora-server" --port 0 --listen 127.0.0.1 --db "$work/runs.sqlite" --page "$web/page" >"$work/said" &
server=$!
# Its first line names the port it took.
read -r -t 30 line <"$work/said" || { echo "page_transfer.sh: the server said nothing in 30 s" >&2; exit 1; }
cat "$work/said" >/dev/null &
url=$(sed -n 's|.*listening on \(http://[^ ]*/\).*|\1|p' <<<"$line")
[ -n "$url" ] || { echo "page_transfer.sh: the server said: $line" >&2; exit 1; }

root=$(cd "$(dirname "$0")/.." && pwd)
# The worker's list, as the server sends it.
worker=$(curl -sf --compressed "${url}sw.js")
list=$(grep -o "const files = \[[^]]*\]" <<<"$worker" | grep -o "'[^']*'" | tr -d "'")
[ -n "$list" ] || { echo "page_transfer.sh: no file list in the served sw.js" >&2; exit 1; }

fetch() {  # path (./ for the page), the file the sums go to; prints a line about it
  local name=$1 got coding file=$web/page/${1#./}
  [ "$name" = ./ ] && file=$web/page/index.html
  got=$(curl -sf --compressed -o /dev/null -D "$work/headers" -w '%{size_download} %{size_header}' "$url${name#./}")
  coding=$(tr -d '\r' <"$work/headers" | sed -n 's/^[Cc]ontent-[Ee]ncoding: *//p')
  echo "$got" >>"$2"
  awk -v n="$name" -v g="$got" -v f="$(stat -c %s "$file")" -v c="${coding:-not compressed}" \
    'BEGIN { split(g, v, " "); printf "  %s: %.1f KB sent (%.1f KB as a file), %s\n", n, v[1] / 1000, f / 1000, c }'
}
sum() { awk '{ b += $1; h += $2 } END { printf "%.1f KB bodies + %.1f KB headers", b / 1000, h / 1000 }' "$@"; }

echo "the page's own requests:"
for name in ./ index.js index.wasm favicon.png icon-192.png manifest.json sw.js; do fetch "$name" "$work/own"; done
echo "the worker's install:"
for name in $list; do fetch "$name" "$work/kept"; done
echo "the page's own requests: $(sum "$work/own"); the worker's install: $(sum "$work/kept");" \
  "first load: $(sum "$work/own" "$work/kept")"
if [ -d "$root/tests/web/node_modules/puppeteer-core" ]; then node "$root/bench/page_bench.mjs" first-load "$url"; fi
