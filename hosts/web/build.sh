#!/usr/bin/env bash
# Builds the game for the browser: the libraries from Debian's source packages (deps.sh, cached),
# then the game, its asset pack and the static site in build-web/site (index.html, page.js,
# page.css, curbside.js, curbside.wasm, curbside.data). Any static web server can serve that
# folder as it is.
#
#   hosts/web/build.sh            # build
#   hosts/web/build.sh --serve [PORT]   # build, then serve it on http://127.0.0.1:PORT/ (8080)
set -euo pipefail
cd "$(dirname "$0")/../.."
PREFIX=$(hosts/web/deps.sh | tail -1)
# emscripten's tools run on node, which does not look in Debian's own module folder by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
B=${CURBSIDE_WEB_BUILD:-build-web}
emcmake cmake -S . -B "$B" -DCMAKE_BUILD_TYPE=Release -DCURBSIDE_WERROR=ON \
    -DCURBSIDE_WEB_PREFIX="$PREFIX" >/dev/null
cmake --build "$B" -j "${JOBS:-$(nproc)}"
echo "The site: $B/site"
if [ "${1:-}" = --serve ]; then
    exec node hosts/web/test/serve.mjs "$B/site" "${2:-8080}"
fi
