#!/bin/sh
# One headless screenshot test: runs the game with a fresh store, saves a PNG, checks it.
#   screenshot_test.sh CURBSIDE CHECKER OUT_DIR NAME "GAME OPTIONS" [CHECK OPTIONS...]
set -eu
game=$1 checker=$2 out=$3 name=$4 options=$5
shift 5
mkdir -p "$out"
rm -f "$out/$name.png" "$out/$name.db" "$out/$name.db-wal" "$out/$name.db-shm"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# shellcheck disable=SC2086
"$game" --headless --store "$out/$name.db" --analytics-log "$out/$name.analytics.log" \
  --seed 1 --screenshot "$out/$name.png" $options
exec "$checker" "$out/$name.png" "$@"
