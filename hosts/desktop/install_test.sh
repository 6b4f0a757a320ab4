#!/bin/sh
# Installs the game into a temporary prefix, moves the build folder away and takes a headless
# picture of the title screen with the installed program, then checks it.
#   install_test.sh BUILD_DIR CHECKER OUT_DIR [CHECK OPTIONS...]
set -eu
build=$1 checker=$2 out=$3
shift 3
tmp=$(mktemp -d /tmp/curbside-install-XXXXXX)
away="$build.moved-by-install-test"
restore() {
  [ -d "$away" ] && [ ! -e "$build" ] && mv "$away" "$build"
  rm -rf "$tmp"
}
trap restore EXIT INT TERM

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
cp "$checker" "$tmp/screenshot_check"
game="$tmp/prefix/bin/curbside"
for f in bin/curbside share/applications/curbside-kitchen.desktop \
  share/icons/hicolor/256x256/apps/curbside-kitchen.png \
  share/curbside-kitchen/assets/ARLRDBD.TTF share/curbside-kitchen/manifest/menus.txt; do
  [ -f "$tmp/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

# The pack ships its atlas pages with their frames, and no single picture a page already holds.
pack="$tmp/prefix/share/curbside-kitchen/assets"
pages=$(find "$pack" -name 'Atlas_*.frames' | wc -l)
[ "$pages" -gt 0 ] || { echo "no atlas frames installed in $pack"; exit 1; }
for frames in "$pack"/Atlas_*.frames; do
  [ -f "${frames%.frames}.png" ] || { echo "not installed: the page of $frames"; exit 1; }
done
held=$(sed -n 's/^frame [0-9]* [0-9]* [0-9]* [0-9]* //p' "$pack"/Atlas_*.frames |
  while IFS= read -r name; do if [ -e "$pack/$name" ]; then echo "$name"; fi; done)
if [ -n "$held" ]; then
  echo "installed beside the atlas pages that hold them:"
  echo "$held"
  exit 1
fi
echo "installed pack: $(find "$tmp/prefix/share/curbside-kitchen" -type f | wc -l) files," \
  "$(du -sk "$tmp/prefix/share/curbside-kitchen" | cut -f1) KiB, $pages atlas pages"

# The bot at work in truck 1's level 10 (orders, customers, food cooking, the top panel), pictured
# at 30 s: the screenshot line tells the frame's draw calls.
busy() {
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$tmp/data" "$1" --headless \
    --store :memory: --simulate --level 1:10 --seed 1 --screenshot "$2" --after 30
}

mv "$build" "$away"
# From here on the build folder is gone; the program and its folders are all there is.
set +e
(cd "$tmp" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$tmp/data" \
  "$game" --headless --store "$tmp/store.db" --seed 1 --screenshot "$tmp/installed.png" --after 3) \
  >"$tmp/game.log" 2>&1
status=$?
(cd "$tmp" && busy "$game" "$tmp/installed_busy.png") >"$tmp/busy.log" 2>&1
busy_status=$?
mv "$away" "$build"
# The same moment of the same level drawn by the build's own program, from the build's pack.
(busy "$build/hosts/desktop/curbside" "$tmp/build_busy.png") >"$tmp/build_busy.log" 2>&1
build_status=$?
set -e
cat "$tmp/game.log"
[ $status -eq 0 ] || { echo "the installed game failed ($status)"; exit 1; }
[ $busy_status -eq 0 ] || { cat "$tmp/busy.log"; echo "the installed game's busy level failed"; exit 1; }
[ $build_status -eq 0 ] || { cat "$tmp/build_busy.log"; echo "the build's busy level failed"; exit 1; }
# A busy level in play draws from its atlas pages as the build does, not picture by picture.
calls() { sed -n 's/^curbside: screenshot .* \([0-9][0-9]*\) draw calls$/\1/p' "$1"; }
installed_calls=$(calls "$tmp/busy.log") build_calls=$(calls "$tmp/build_busy.log")
echo "draw calls of level 1:10 at 30 s: installed $installed_calls, build $build_calls"
if [ -z "$installed_calls" ] || [ -z "$build_calls" ]; then
  echo "no draw calls reported"
  exit 1
fi
[ "$installed_calls" -le "$build_calls" ] ||
  { echo "the installed game draws in more calls than the build"; exit 1; }
if grep -q "no asset pack\|cannot load\|missing" "$tmp/game.log"; then
  echo "the installed game did not find its pack"
  exit 1
fi
mkdir -p "$out"
cp "$tmp/installed.png" "$out/installed_title.png"
"$tmp/screenshot_check" "$out/installed_title.png" "$@"
