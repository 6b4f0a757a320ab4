#!/bin/sh
# Runs a bot-played level and compares its result line (without the wall time) with the one
# expected.   simulate_line_test.sh CURBSIDE EXPECTED_LINE OPTIONS...
set -eu
game=$1 expected=$2
shift 2
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
line=$("$game" "$@" 2>/dev/null | grep '^{' | sed 's/,"wall_seconds":[0-9.]*//')
if [ "$line" != "$expected" ]; then
  echo "expected: $expected"
  echo "got:      $line"
  exit 1
fi
echo "$line"
