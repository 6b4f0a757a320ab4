#!/usr/bin/env bash
# Builds everything (warnings as errors) and runs every test, then the same tests under ASan+UBSan.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
JOBS=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCURBSIDE_WERROR=ON
cmake --build build -j "$JOBS"
(cd build && ctest --output-on-failure -j "$JOBS")

# The game in a browser: built with Debian's emscripten, its tests under node and in headless
# chromium (hosts/web/test.sh). CURBSIDE_WEB=0 leaves it out.
if [ "${CURBSIDE_WEB:-1}" != "0" ]; then
  JOBS=$JOBS hosts/web/test.sh
fi

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCURBSIDE_WERROR=ON -DCURBSIDE_SANITIZE=ON -DCURBSIDE_BENCH=OFF
cmake --build build-asan -j "$JOBS"
# The leak checker runs with the sanitizer runtime's own __tls_get_addr interceptor off. That
# interceptor (GCC 12's runtime) takes a dynamic TLS block whose address happens to sit 16 bytes
# into a page for a glibc 2.19 block header, reads a bogus range from the two words before it,
# and crashes the checker's tracer at exit ("Tracer caught signal 11: addr=0x2160") after every
# assertion has passed. Which block lands there depends on the layout, so it came and went with
# the core count and the length of the command line. Leaks are still looked for everywhere; only
# blocks of thread-local storage in libraries loaded at run time (the GL driver's) no longer count
# as places that hold pointers, and none of our objects live there.
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 ctest --output-on-failure -j "$JOBS")

# The same suite cross-compiled for arm64 and run under qemu-user (scripts/arm64.sh).
if [ "${CURBSIDE_ARM64:-1}" != "0" ]; then
  JOBS=$JOBS scripts/arm64.sh build-arm64
fi
