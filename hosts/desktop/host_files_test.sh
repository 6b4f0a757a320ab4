#!/bin/sh
# The host's own files (input script, recording and its copy of the save, screenshot, analytics
# log) against the player's save and against hostile paths, one table a kind of fault. Each case
# runs the game headless in a fresh folder holding a real save and the odd files below, then
# checks its exit status and what it left behind.
#   host_files_test.sh CURBSIDE [--sanitized]
# --sanitized: the game is a sanitizer build, whose shadow memory a memory limit would refuse.
set -uf
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
sanitized=${2:-}
tmp=$(mktemp -d /tmp/curbside-files-XXXXXX)
trap 'rm -rf "$tmp"' EXIT INT TERM
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$tmp/xdg"
failed=0
ESC=$(printf '\033')
BEL=$(printf '\007')

# A save as a player has one, made by the game itself.
mkdir -p "$tmp/template"
(cd "$tmp/template" && "$game" --headless --store save.db --seed 1 --screenshot first.png \
  --after 0.2 >/dev/null 2>&1)
[ -s "$tmp/template/save.db" ] || { echo "the game made no save to test with"; exit 1; }

fixture() {
  rm -rf "$tmp/case"
  mkdir -p "$tmp/case/sub" "$tmp/case/folder"
  cd "$tmp/case" || exit 1
  cp "$tmp/template/save.db" save.db
  ln save.db hard.db
  ln -s . alias
  mkfifo fifo
  mkdir piped && cp save.db piped/save.db && mkfifo piped/analytics.log
  printf 'an old picture\n' >old.png
  printf 'an old copy\n' >kept.txt.db
  i=0
  : >taps.txt
  while [ $i -lt 60 ]; do echo "at $((i / 10)).$((i % 10)) tap 500 300" >>taps.txt; i=$((i + 1)); done
  # A line that would set the terminal's title, a word that would clear it, a line of a megabyte.
  printf 'at 1 tap \033]0;pwned\007 5\n' >title.txt
  printf 'at 1 \033[2J\033[31mred\n' >clear.txt
  { printf 'at 1 tap 1 2 '; head -c 1048576 /dev/zero | tr '\0' x; echo; } >long.txt
  truncate -s 65M big.txt
  head -c 4096 /dev/zero | tr '\0' '#' >full.log
  sums=$(cksum save.db old.png kept.txt.db taps.txt)
}

# Runs one case: NAME STATUS WRAP ARGS CHECKS. ARGS are the game's words (as the shell reads
# them); CHECKS are words CHECK:ARG:ARG... WRAP is "plain", "fsize" (no file may grow past one
# block, as on a full disk) or "memory" (3 GB of address space at most). The game's output goes
# through pipes, which no file size limit holds back.
case_row() {
  name=$1 want=$2 wrap=$3 args=$4 checks=$5
  fixture
  rm -f "$tmp/out.pipe" "$tmp/err.pipe"
  mkfifo "$tmp/out.pipe" "$tmp/err.pipe"
  cat "$tmp/out.pipe" >"$tmp/out.txt" &
  cat "$tmp/err.pipe" >"$tmp/err.txt" &
  (
    # shellcheck disable=SC3045 # Debian's sh has ulimit -v
    case $wrap in
      fsize) trap '' XFSZ; ulimit -f 1 ;;
      memory) [ "$sanitized" = --sanitized ] || ulimit -v 3000000 ;;
    esac
    eval "exec timeout 30 \"\$game\" --headless --seed 1 $args"
  ) >"$tmp/out.pipe" 2>"$tmp/err.pipe"
  got=$?
  wait
  why=""
  [ "$got" = "$want" ] || why="exit status $got, expected $want"
  if [ -z "$why" ]; then
    for check in $checks; do
      fn=${check%%:*}
      if [ "$fn" = "$check" ]; then set --; else
        rest=${check#*:}
        old_ifs=$IFS
        IFS=:
        # shellcheck disable=SC2086 # split at the colons on purpose
        set -- $rest
        IFS=$old_ifs
      fi
      if ! "$fn" "$@"; then why="check failed: $check"; break; fi
    done
  fi
  if [ -n "$why" ]; then
    failed=$((failed + 1))
    printf 'FAIL %s: %s\n' "$name" "$why"
    printf '  curbside --headless --seed 1 %s\n' "$args" | cat -v
    head -c 600 "$tmp/err.txt" | cat -v | sed 's/^/  | /'
    echo
  else
    printf 'ok   %s\n' "$name"
    # VERBOSE=1: what the game said, for a look at the messages.
    if [ -n "${VERBOSE:-}" ]; then
      grep -v '^stove\|^analytics\|Vec2' "$tmp/err.txt" | head -c 300 | cat -v | sed 's/^/  | /'
    fi
  fi
  cd "$tmp" || exit 1
}

# Checks.
intact() { [ "$(cksum save.db old.png kept.txt.db taps.txt)" = "$sums" ]; }
says() { grep -qF -- "$1" "$tmp/err.txt"; }
has() { grep -qF -- "$2" "$1"; }
present() { [ -e "$1" ]; }
absent() { [ ! -e "$1" ]; }
is_png() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = "211PNG" ]; }
no_partial() { [ -z "$(find . -maxdepth 1 -name '*partial*')" ]; }
no_success() { ! grep -q "^curbside: screenshot" "$tmp/out.txt"; }
clean_terminal() { ! grep -q "[$ESC$BEL]" "$tmp/err.txt"; }
short_err() { [ "$(wc -c <"$tmp/err.txt")" -lt "$1" ]; }

trim() { printf '%s' "$1" | sed 's/^ *//; s/ *$//'; }

table() {
  while IFS='|' read -r name want wrap args checks; do
    case $name in '#'* | '') continue ;; esac
    case_row "$(trim "$name")" "$(trim "$want")" "$(trim "$wrap")" "$args" "$checks"
  done
}

SHOT='--screenshot shot.png --after 0.2'

echo "== the save is never an output, nor are outputs one another"
table <<EOF
record beside the save's name | 2 | plain | --record save --store save.db $SHOT | intact says:copy says:save.db
record is the save            | 2 | plain | --record save.db --store save.db $SHOT | intact says:--store
screenshot is the save        | 2 | plain | --screenshot save.db --store save.db --after 0.2 | intact says:--screenshot
screenshot is its log, by ..  | 2 | plain | --screenshot sub/../save.db-wal --store save.db --after 0.2 | intact absent:save.db-wal
screenshot is a hard link     | 2 | plain | --overwrite --screenshot hard.db --store save.db --after 0.2 | intact says:hard.db
screenshot through a link     | 2 | plain | --screenshot alias/save.db-shm --store save.db --after 0.2 | intact absent:save.db-shm
analytics log is the save     | 2 | plain | --analytics-log save.db --store save.db $SHOT | intact
record is the screenshot      | 2 | plain | --record out.txt --screenshot out.txt --store save.db | intact absent:out.txt
screenshot is the script      | 2 | plain | --input taps.txt --screenshot taps.txt --store save.db | intact says:same
screenshot already there      | 2 | plain | --screenshot old.png --store save.db --after 0.2 | intact says:--overwrite
record copy already there     | 2 | plain | --record kept.txt --store save.db $SHOT | intact absent:kept.txt
replaced when told to         | 0 | plain | --overwrite --screenshot old.png --store save.db --after 0.2 | is_png:old.png no_partial
a recording of its own        | 0 | plain | --record new.txt --store save.db $SHOT | is_png:shot.png present:new.txt.db has:new.txt:replay
EOF

echo "== the input script is a regular file of a sane size, read without waiting"
table <<EOF
script is /dev/zero           | 1 | memory | --input /dev/zero --store save.db | intact says:device
script is a folder            | 1 | plain | --input folder --store save.db | intact says:folder
script is a pipe              | 1 | plain | --input fifo --store save.db | intact says:pipe
script over 64 MB             | 1 | plain | --input big.txt --store save.db | intact says:64 short_err:2000
EOF

echo "== a write that fails is a failed run"
table <<EOF
screenshot to /dev/full       | 2 | plain | --screenshot /dev/full --store :memory: --after 0.2 | no_success says:device
screenshot on a full disk     | 1 | fsize | --screenshot shot.png --store :memory: --after 0.2 | no_success absent:shot.png no_partial
recording to /dev/full        | 2 | plain | --record /dev/full --store :memory: $SHOT | says:device
recording on a full disk      | 1 | fsize | --record rec.txt --store :memory: --input taps.txt | says:rec.txt
copy of the save, disk full   | 1 | fsize | --record rec.txt --store save.db --input taps.txt | says:rec.txt.db absent:rec.txt.db
EOF

echo "== the analytics log never holds the game still and takes every line"
table <<EOF
log is a pipe, a level won    | 2 | plain | --simulate --level 1:30 --seed 1 --store save.db --analytics-log fifo | says:pipe
default log is a pipe         | 2 | plain | --simulate --level 1:30 --seed 1 --store piped/save.db | says:pipe
log is /dev/full              | 2 | plain | --analytics-log /dev/full --store save.db $SHOT | intact says:device
log is a folder               | 2 | plain | --analytics-log folder --store save.db $SHOT | intact says:folder
log on a full disk            | 1 | fsize | --simulate --level 1:30 --seed 1 --store :memory: --analytics-log full.log | says:full.log
EOF

echo "== messages quote outside text escaped and cut short"
table <<EOF
a line that sets the title    | 1 | plain | --input title.txt --store save.db | clean_terminal says:\\x1b]0;pwned\\x07
a word that clears the screen | 1 | plain | --input clear.txt --store save.db | clean_terminal says:\\x1b[2J
a line of a megabyte          | 1 | plain | --input long.txt --store save.db | short_err:2000 says:4096
an option of control bytes    | 2 | plain | --store save.db "--$ESC]0;x$BEL" | clean_terminal
EOF

[ $failed -eq 0 ] || { echo "$failed cases failed"; exit 1; }
echo "all cases passed"
