#!/usr/bin/env bash
# The browser leg of ./test.sh: builds the web game (build.sh), runs the game's own tests compiled
# to wasm under node (run_tests.sh), then plays the site in headless chromium (test/browser_test.mjs,
# with puppeteer-core at the version test/package-lock.json pins).
set -euo pipefail
cd "$(dirname "$0")/../.."
hosts/web/build.sh
(cd hosts/web/test && npm ci --no-audit --no-fund --loglevel=error)
hosts/web/run_tests.sh "${CURBSIDE_WEB_BUILD:-build-web}"
node hosts/web/test/browser_test.mjs "${CURBSIDE_WEB_BUILD:-build-web}/site"
