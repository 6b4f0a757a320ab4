#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the asset pack need, when any is missing.
# Runs apt-get as root, or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libdeflate0
  libsqlite3-dev sqlite3 libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev python3 python3-cairo python3-gi python3-gi-cairo gir1.2-pango-1.0 libpangocairo-1.0-0
  python3-matplotlib
  fonts-noto-color-emoji fonts-comfortaa lame
  libgl1-mesa-dri libegl1 libgles2 libegl-mesa0
  openjdk-17-jdk-headless
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
