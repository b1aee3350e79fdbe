#!/usr/bin/env bash
# Plays the page built in WEB_DIR/page in Debian's headless chromium (tests/web/page_test.mjs, or the
# test PELLMORA_PAGE_TEST names beside it: phone_test.mjs, layout_test.mjs plays it on screens of every
# shape), with puppeteer-core as tests/web/package-lock.json pins it (installed by tools/setup.sh with
# npm ci). SHOT_DIR, when given and not empty, gets the screenshots.
# Usage: [PELLMORA_PAGE_TEST=NAME.mjs] web_page_check.sh WEB_DIR [SHOT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
  echo "puppeteer-core is not installed: ./test installs it (pellmora_install_page_test in tools/setup.sh)" >&2
  exit 1
fi
page=$(cd "$1/page" && pwd)
shots=${2:+$(cd "$2" && pwd)}
cd "$root/tests/web"
exec node "${PELLMORA_PAGE_TEST:-page_test.mjs}" "$page" ${shots:+"$shots"}
