#!/usr/bin/env bash
# Builds the game and starts the desktop host. Extra arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target curbside
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "No display found: running headless. To see the game, run this from a desktop session;"
  echo "headless, take a picture with: ./run.sh --screenshot shot.png --after 3"
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
fi
exec build/hosts/desktop/curbside "$@"
