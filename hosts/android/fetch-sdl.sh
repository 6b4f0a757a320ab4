#!/usr/bin/env bash
# Fetches, on a machine with internet, the sources the APK's native build needs and that our tree
# does not keep: SDL2 (its C sources and its Android Java classes, which must come from the same
# release as the SDL built into the APK), SDL2_image, SDL2_ttf, SDL2_mixer and SQLite's
# amalgamation, in the versions Debian 12 ships (the versions the desktop build and the tests
# use), read from the installed -dev packages where they are installed.
#
#   hosts/android/fetch-sdl.sh [--dry-run] [--pin]
#
# Every download is checked against hosts/android/sources.sha256 before anything of it is used; a
# file with no checksum there yet is refused unless --pin is given, which records its checksum
# (check it against the release page's, then commit the file). --dry-run prints what would be
# fetched and where it would go, and touches nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dry=0 pin=0
for a in "$@"; do
  case "$a" in
    --dry-run) dry=1 ;;
    --pin) pin=1 ;;
    *) echo "usage: $0 [--dry-run] [--pin]" >&2; exit 2 ;;
  esac
done

# The upstream version of an installed Debian package ("2.26.5+dfsg-1" -> "2.26.5"), or the
# fallback (Debian 12's) where it is not installed.
debian_version() {
  local v
  v=$(dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true)
  v=${v#*:}
  v=${v%%[+-]*}
  echo "${v:-$2}"
}
sdl=$(debian_version libsdl2-dev 2.26.5)
image=$(debian_version libsdl2-image-dev 2.6.3)
ttf=$(debian_version libsdl2-ttf-dev 2.20.1)
mixer=$(debian_version libsdl2-mixer-dev 2.6.2)
sqlite=$(debian_version libsqlite3-dev 3.40.1)
# SQLite names its amalgamation 3XXYYZZ and files it under the year of the release.
IFS=. read -r sq_major sq_minor sq_patch <<<"$sqlite"
sqlite_id=$(printf '%d%02d%02d00' "$sq_major" "$sq_minor" "${sq_patch:-0}")
case "$sqlite" in
  3.40.*) sqlite_year=2022 ;;
  3.41.* | 3.42.* | 3.43.* | 3.44.*) sqlite_year=2023 ;;
  *) sqlite_year=${SQLITE_YEAR:?"set SQLITE_YEAR to the release year of SQLite $sqlite"} ;;
esac

gh=https://github.com/libsdl-org
# name | url | folder under app/jni it unpacks into
sources=(
  "SDL2-$sdl.tar.gz|$gh/SDL/releases/download/release-$sdl/SDL2-$sdl.tar.gz|SDL"
  "SDL2_image-$image.tar.gz|$gh/SDL_image/releases/download/release-$image/SDL2_image-$image.tar.gz|SDL_image"
  "SDL2_ttf-$ttf.tar.gz|$gh/SDL_ttf/releases/download/release-$ttf/SDL2_ttf-$ttf.tar.gz|SDL_ttf"
  "SDL2_mixer-$mixer.tar.gz|$gh/SDL_mixer/releases/download/release-$mixer/SDL2_mixer-$mixer.tar.gz|SDL_mixer"
  "sqlite-amalgamation-$sqlite_id.zip|https://www.sqlite.org/$sqlite_year/sqlite-amalgamation-$sqlite_id.zip|sqlite"
)
jni=$here/app/jni
java=$here/app/src/main/java/org/libsdl/app
downloads=$here/.downloads
pins=$here/sources.sha256

echo "SDL2 $sdl, SDL2_image $image, SDL2_ttf $ttf, SDL2_mixer $mixer, SQLite $sqlite"
if [ $dry -eq 1 ]; then
  for s in "${sources[@]}"; do
    IFS='|' read -r name url folder <<<"$s"
    pinned=$(awk -v n="$name" '$2 == n { print $1 }' "$pins" 2>/dev/null || true)
    echo "would fetch $url"
    echo "  checksum ${pinned:-not pinned yet (needs --pin)}; unpack into ${jni#"$here"/}/$folder"
  done
  echo "would copy SDL2-$sdl/android-project/app/src/main/java/org/libsdl/app/*.java into ${java#"$here"/}"
  echo "would copy SDL2-$sdl/android-project/gradlew, gradlew.bat, gradle/wrapper/gradle-wrapper.jar"
  exit 0
fi

command -v curl >/dev/null || { echo "fetch-sdl: needs curl" >&2; exit 1; }
mkdir -p "$downloads"
touch "$pins"
for s in "${sources[@]}"; do
  IFS='|' read -r name url folder <<<"$s"
  file=$downloads/$name
  [ -f "$file" ] || curl -fL --proto '=https' --tlsv1.2 -o "$file.part" "$url"
  [ -f "$file.part" ] && mv "$file.part" "$file"
  sum=$(sha256sum "$file" | cut -d' ' -f1)
  pinned=$(awk -v n="$name" '$2 == n { print $1 }' "$pins")
  if [ -z "$pinned" ]; then
    if [ $pin -eq 0 ]; then
      echo "fetch-sdl: $name has no checksum in ${pins#"$here"/}: its sha256 is $sum" >&2
      echo "  compare it with the release page's, then run again with --pin" >&2
      exit 1
    fi
    echo "$sum  $name" >>"$pins"
    echo "pinned $name $sum"
  elif [ "$pinned" != "$sum" ]; then
    echo "fetch-sdl: $name does not match its checksum (got $sum, want $pinned): not used" >&2
    rm -f "$file"
    exit 1
  fi

  rm -rf "${jni:?}/$folder" "$downloads/unpack"
  mkdir -p "$downloads/unpack"
  case "$name" in
    *.zip) (cd "$downloads/unpack" && unzip -q "$file") ;;
    *) tar -xzf "$file" -C "$downloads/unpack" ;;
  esac
  mv "$downloads/unpack/"* "$jni/$folder"
done

# SDL_ttf's release carries FreeType in external/ only as a download script in some releases.
if [ ! -f "$jni/SDL_ttf/external/freetype/CMakeLists.txt" ]; then
  (cd "$jni/SDL_ttf/external" && ./download.sh)
fi

# SDL's Java classes and Gradle wrapper, from the same release as the SDL just unpacked.
project=$jni/SDL/android-project
rm -rf "$java"
mkdir -p "$java"
cp "$project"/app/src/main/java/org/libsdl/app/*.java "$java/"
cp "$project/gradlew" "$project/gradlew.bat" "$here/"
cp "$project/gradle/wrapper/gradle-wrapper.jar" "$here/gradle/wrapper/"
chmod +x "$here/gradlew"
echo "SDL2 $sdl" >"$jni/SDL_RELEASE"
echo "fetch-sdl: done; SDL2 $sdl's Java classes are in ${java#"$here"/}"
