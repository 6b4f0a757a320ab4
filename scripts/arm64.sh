#!/usr/bin/env bash
# Cross-compiles the engine, the game and the test suite for 64-bit ARM Linux and runs the suite
# under qemu-user. Most phones are arm64: this catches what an x86-only build hides (plain char
# is unsigned there, alignment, the sizes of long and pointers).
#
#   scripts/arm64.sh [BUILD_DIR]        (default: build-arm64)
#
# The arm64 libraries (SQLite, GoogleTest) are not installed into the machine: they are
# downloaded with an apt of their own (its lists and cache under BUILD_DIR/apt, the machine's
# sources, the machine's dpkg left alone) and unpacked into BUILD_DIR/sysroot, so the machine's
# amd64 development packages are never touched. The SDL backends and the desktop host are left
# out (CURBSIDE_SDL=OFF): the suite runs on the engine's null backends, as in the harness.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-arm64}
mkdir -p "$BUILD"
BUILD=$(cd "$BUILD" && pwd)
JOBS=${JOBS:-4}

# Host tools: the cross compiler and qemu (amd64 packages, no conflict with anything).
need=()
for p in crossbuild-essential-arm64 qemu-user-static; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
fi
scripts/deps.sh

# The arm64 libraries, through a private apt that sees only arm64 packages.
SYSROOT=$BUILD/sysroot
APTDIR=$BUILD/apt
ARM64_PACKAGES=(libsqlite3-dev libsqlite3-0 libgtest-dev libgmock-dev)
if [ ! -f "$SYSROOT/.complete" ]; then
  rm -rf "$SYSROOT" "$APTDIR"
  mkdir -p "$APTDIR/state/lists/partial" "$APTDIR/cache/archives/partial" "$APTDIR/debs" "$SYSROOT"
  : >"$APTDIR/status"
  APT_OPTS=(-o "Dir::State=$APTDIR/state" -o "Dir::State::status=$APTDIR/status"
            -o "Dir::Cache=$APTDIR/cache" -o "APT::Architecture=arm64"
            -o "APT::Architectures::=arm64" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
  apt-get "${APT_OPTS[@]}" update -q
  (cd "$APTDIR/debs" && apt-get "${APT_OPTS[@]}" download "${ARM64_PACKAGES[@]/%/:arm64}")
  for deb in "$APTDIR"/debs/*.deb; do dpkg-deb -x "$deb" "$SYSROOT"; done
  # Debian's .so links are absolute (/usr/lib/...); inside the sysroot they must stay inside.
  find "$SYSROOT" -type l -lname '/*' | while read -r link; do
    ln -sfn "$SYSROOT$(readlink "$link")" "$link"
  done
  touch "$SYSROOT/.complete"
fi

start=$(date +%s)
export PKG_CONFIG_LIBDIR="$SYSROOT/usr/lib/aarch64-linux-gnu/pkgconfig:$SYSROOT/usr/share/pkgconfig"
export PKG_CONFIG_SYSROOT_DIR="$SYSROOT"
cmake -S . -B "$BUILD/tree" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" \
  -DCURBSIDE_ARM64_SYSROOT="$SYSROOT" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCURBSIDE_WERROR=ON \
  -DCURBSIDE_SDL=OFF -DCURBSIDE_BENCH=OFF -DCURBSIDE_JNI_TEST=OFF
cmake --build "$BUILD/tree" -j "$JOBS"
readelf -h "$BUILD/tree/tests/curbside_tests" | grep -q "Machine:.*AArch64" \
  || { echo "arm64: the test suite is not an arm64 program" >&2; exit 1; }
(cd "$BUILD/tree" && ctest --output-on-failure -j "$JOBS")
echo "arm64: built and tested in $(( $(date +%s) - start )) s"
