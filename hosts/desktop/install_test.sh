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
