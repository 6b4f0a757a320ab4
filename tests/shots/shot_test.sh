#!/bin/sh
# One screenshot test of a screen reached as a player reaches it: the game runs headless with a
# seed and an --input script of taps and time, saves a PNG, and the checker looks for the screen's
# content in it.
#   shot_test.sh CURBSIDE CHECKER OUT_DIR NAME "SAVE" "GAME OPTIONS" [CHECK OPTIONS...]
# SAVE is empty for a fresh save, or KEY=VALUE words written into the save before the run (a
# player who has got that far: coins, reach level, item levels); the save is first made by the
# game itself (a short run to the truck selection) so that it holds what a real one holds.
set -eu
game=$1 checker=$2 out=$3 name=$4 save=$5 options=$6
shift 6
here=$(dirname "$0")
mkdir -p "$out"
rm -f "$out/$name.png" "$out/$name.db" "$out/$name.db-wal" "$out/$name.db-shm"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
if [ -n "$save" ]; then
  # shellcheck disable=SC2086
  /usr/bin/python3 -B "$here/save_fixture.py" "$game" "$out/$name.db" $save
fi
# shellcheck disable=SC2086
"$game" --headless --store "$out/$name.db" --analytics-log "$out/$name.analytics.log" \
  --seed 1 --screenshot "$out/$name.png" $options
exec "$checker" "$out/$name.png" "$@"
