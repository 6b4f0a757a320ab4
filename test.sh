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
# A test that fails here is run once more: the leak checker itself now and then crashes while it
# stops the program at exit ("Tracer caught signal 11", a known fault of the tool on a loaded
# machine), which says nothing of the test. The run above has no second tries. A test that still
# fails only that way, every assertion passed, is run again with the exit leak scan alone off
# (scripts/asan_retry.sh); on two cores one of the label tests does so every time.
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$JOBS" --repeat until-pass:2) ||
  scripts/asan_retry.sh build-asan

# The same suite cross-compiled for arm64 and run under qemu-user (scripts/arm64.sh).
if [ "${CURBSIDE_ARM64:-1}" != "0" ]; then
  JOBS=$JOBS scripts/arm64.sh build-arm64
fi
