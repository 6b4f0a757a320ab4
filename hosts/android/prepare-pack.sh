#!/bin/sh
# Puts the game's asset pack into the APK's generated sources: the pack of a desktop build (built
# here if it is missing), the manifest, the index the game unpacks by (pack.txt) and the launcher
# icons. Gradle runs it before every build (app/build.gradle, task curbsidePack), from the
# repository's top.
#   hosts/android/prepare-pack.sh BUILD_DIR OUT_DIR
set -eu
build=$1 out=$2
python=${ASSETGEN_PYTHON:-/usr/bin/python3}
if [ ! -f "$build/assets/ARLRDBD.TTF" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target assets
fi

rm -rf "$out/assets" "$out/res"
mkdir -p "$out/assets/manifest"
index="$out/assets/pack.txt.new"
: >"$index"
for f in "$build"/assets/*; do
  case "$f" in
    *.png | *.mp3 | *.plist | *.TTF)
      cp "$f" "$out/assets/"
      basename "$f" >>"$index"
      ;;
  esac
done
for f in assets/manifest/*.txt; do
  cp "$f" "$out/assets/manifest/"
  echo "manifest/$(basename "$f")" >>"$index"
done
mv "$index" "$out/assets/pack.txt"

# Launcher icons in Android's five densities.
for density in mdpi:48 hdpi:72 xhdpi:96 xxhdpi:144 xxxhdpi:192; do
  mkdir -p "$out/res/mipmap-${density%%:*}"
  "$python" -B hosts/desktop/make_icon.py "$build/assets" \
    "$out/res/mipmap-${density%%:*}/ic_launcher.png" "${density##*:}"
done
echo "prepare-pack: $(wc -l <"$out/assets/pack.txt") files into $out"
