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

mv "$build" "$away"
# From here on the build folder is gone; the program and its folders are all there is.
set +e
(cd "$tmp" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$tmp/data" \
  "$game" --headless --store "$tmp/store.db" --seed 1 --screenshot "$tmp/installed.png" --after 3) \
  >"$tmp/game.log" 2>&1
status=$?
mv "$away" "$build"
set -e
cat "$tmp/game.log"
[ $status -eq 0 ] || { echo "the installed game failed ($status)"; exit 1; }
if grep -q "no asset pack\|cannot load\|missing" "$tmp/game.log"; then
  echo "the installed game did not find its pack"
  exit 1
fi
mkdir -p "$out"
cp "$tmp/installed.png" "$out/installed_title.png"
"$tmp/screenshot_check" "$out/installed_title.png" "$@"
