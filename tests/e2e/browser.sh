#!/usr/bin/env bash
# The browser build played in Debian's chromium (tests/e2e/browser/play.mjs).
#   browser.sh SITE_DIR OUT_DIR
# Exit 77 (skip) only when something it needs is not installed: chromium,
# Node.js or the test's npm packages (./test installs all three).
set -u

site=${1:?site directory}
out=${2:?output directory}
here=$(cd "$(dirname "$0")" && pwd)

chromium=${VELQUIN_CHROMIUM:-/usr/bin/chromium}
[ -x "$chromium" ] || { echo "SKIP: $chromium is not installed"; exit 77; }
command -v node >/dev/null || { echo "SKIP: Node.js is not installed"; exit 77; }
[ -d "$here/browser/node_modules/playwright-core" ] ||
    { echo "SKIP: playwright-core is not installed (npm ci in tests/e2e/browser)"; exit 77; }
[ -f "$site/index.html" ] && [ -f "$site/velquin.wasm" ] || { echo "FAIL: no built site in $site"; exit 1; }

exec node "$here/browser/play.mjs" "$site" "$out"
