#!/bin/sh
# Puts the game's asset pack into the APK's generated sources: the shipping pack of a desktop
# build (cmake/stage_pack.cmake: atlas pages and their frames, the rest of the pack, the manifest
# and the index the game unpacks by, pack.txt), staged there if it is missing or stale, and the
# launcher icons. Gradle runs it before every build (app/build.gradle, task curbsidePack), from
# the repository's top.
#   hosts/android/prepare-pack.sh BUILD_DIR OUT_DIR
set -eu
build=$1 out=$2
python=${ASSETGEN_PYTHON:-/usr/bin/python3}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target shipping_pack
pack=$(sed -n 's/^CURBSIDE_PACK_DIR:INTERNAL=//p' "$build/CMakeCache.txt")
[ -f "$pack/pack.txt" ] || { echo "prepare-pack: no shipping pack in $pack"; exit 1; }

rm -rf "$out/assets" "$out/res"
mkdir -p "$out/assets"
cp -R "$pack/." "$out/assets/"

# Launcher icons in Android's five densities.
for density in mdpi:48 hdpi:72 xhdpi:96 xxhdpi:144 xxxhdpi:192; do
  mkdir -p "$out/res/mipmap-${density%%:*}"
  "$python" -B hosts/desktop/make_icon.py "$build/assets" \
    "$out/res/mipmap-${density%%:*}/ic_launcher.png" "${density##*:}"
done
echo "prepare-pack: $(wc -l <"$out/assets/pack.txt") files into $out"
