#!/bin/sh
# One menu screenshot test: reaches the screen by taps on a fresh store, saves a PNG, checks it.
#   menu_shot_test.sh MENU_SHOTS CHECKER OUT_DIR NAME [CHECK OPTIONS...]
set -eu
shots=$1 checker=$2 out=$3 name=$4
shift 4
mkdir -p "$out"
rm -f "$out/$name.png" "$out/$name.db" "$out/$name.db-wal" "$out/$name.db-shm"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$shots" "$name" "$out/$name.png" "$out/$name.db"
exec "$checker" "$out/$name.png" "$@"
