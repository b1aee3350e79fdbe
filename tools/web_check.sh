#!/usr/bin/env bash
# The browser build plays the same game as the desktop one: with the browser build in WEB_DIR
# (tools/web_build.sh), under node it replays the kept recorded runs and fresh bot runs recorded here by the
# desktop build, hash for hash with the same summary line, checks that the bot plays those runs alike under
# node, and compares the trigonometry's bits.
# Usage: web_check.sh DESKTOP_PELLMORA DESKTOP_SINE_COSINE_BITS WEB_DIR
set -euo pipefail
desktop=$1 bits=$2 web=$3
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 passed=0

same() {  # name, then the command line after the binary
  local name=$1; shift
  local want got
  want=$("$desktop" "$@" 2>&1) || { echo "$name: the desktop build failed: $want"; failed=$((failed + 1)); return; }
  if got=$(node "$web/pellmora.js" "$@" 2>&1) && [ "$got" = "$want" ]; then
    passed=$((passed + 1))
  else
    echo "$name: under node"; echo "  desktop: $want"; echo "  node:    $got"; failed=$((failed + 1))
  fi
}

for replay in "$root"/tests/data/replays/*.replay; do
  same "$(basename "$replay")" --headless --replay "$replay"
done
# Fresh runs, each mode with a few seeds, restarting after deaths so menus and restarts are in them.
for mode in 0 1 2; do
  for seed in 11 12 13; do
    file="$work/mode$mode-seed$seed.replay"
    "$desktop" --headless --bot --restart --mode "$mode" --seed "$seed" --frames 3000 --record "$file" >/dev/null
    same "mode $mode seed $seed" --headless --replay "$file"
    # The bot decides alike under node: its own recording of the same run is the same file.
    if [ "$seed" = 11 ]; then
      if node "$web/pellmora.js" --headless --bot --restart --mode "$mode" --seed "$seed" --frames 3000 \
          --record "$work/node.replay" >/dev/null 2>&1 && cmp -s "$file" "$work/node.replay"; then
        passed=$((passed + 1))
      else
        echo "mode $mode seed $seed: the bot played differently under node"; failed=$((failed + 1))
      fi
    fi
  done
done
# The daily course of a date is the run of the seed the desktop gives that date (FNV-1a 64 of its text).
same "daily 2027-01-02" --headless --daily 2027-01-02 --mode 2 --frames 900 --bot
want=$("$desktop" --headless --seed 16555417674163481857 --mode 2 --frames 900 --bot 2>&1)
if got=$(node "$web/pellmora.js" --headless --daily 2027-01-02 --mode 2 --frames 900 --bot 2>&1) && [ "$got" = "$want" ]; then
  passed=$((passed + 1))
else
  echo "daily 2027-01-02 under node is not seed 16555417674163481857: $got"; failed=$((failed + 1))
fi
want=$("$bits") got=$(node "$web/sine_cosine_bits.js")
if [ "$want" = "$got" ]; then passed=$((passed + 1)); else
  echo "sine and cosine: desktop $want, node $got"; failed=$((failed + 1)); fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
