#!/bin/sh
# One menu screenshot test: reaches the screen by taps on a fresh store, saves a PNG, checks it.
#   menu_shot_test.sh MENU_SHOTS CHECKER OUT_DIR NAME SCREEN WINDOW [CHECK OPTIONS...]
# NAME names the picture, SCREEN the screen reached, WINDOW the window's size (WxH).
set -eu
shots=$1 checker=$2 out=$3 name=$4 screen=$5 window=$6
shift 6
mkdir -p "$out"
rm -f "$out/$name.png" "$out/$name.db" "$out/$name.db-wal" "$out/$name.db-shm"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$shots" "$screen" "$out/$name.png" "$out/$name.db" "$window"
exec "$checker" "$out/$name.png" "$@"
