#!/usr/bin/env bash
# Builds the libraries the browser game links (SDL2, SDL2_image, SDL2_ttf with FreeType,
# SDL2_mixer, SQLite, libdeflate) for the web with Debian's emscripten, from Debian's own source packages,
# into a prefix cached outside the clone and keyed by the toolchain's and the packages' versions:
# a rerun with the same versions builds nothing, a new machine or a new version builds afresh.
# Nothing is fetched from anywhere but Debian's archive (apt-get source; the script adds the
# deb-src lines it needs). Prints the prefix on its last line.
#
#   hosts/web/deps.sh            # installs what is missing, builds or reuses the prefix
#   CURBSIDE_WEB_CACHE=DIR ...   # another cache folder (default $XDG_CACHE_HOME/curbside-web)
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
apt_retry() {  # apt's lock may be held by another install for a while
    local i
    for i in 1 2 3 4 5 6 7 8 9 10; do
        if DEBIAN_FRONTEND=noninteractive $SUDO "$@"; then return 0; fi
        sleep 15
    done
    return 1
}

PACKAGES=(emscripten chromium dpkg-dev tcl xz-utils make cmake googletest)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js and npm may come from elsewhere than Debian (a newer node carries its own npm).
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}" >&2
    apt_retry apt-get update -q >&2
    apt_retry apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

# The source packages (Debian's names) and the version of each that the archive offers.
SOURCES=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype sqlite3 libdeflate)
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
    echo "Adding deb-src lines for Debian's archive" >&2
    list=/etc/apt/sources.list.d/curbside-deb-src.sources
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ "$f" = "$list" ] || sed -n 's/^Types: deb$/Types: deb-src/; p' "$f"
            echo
        done
    } | $SUDO tee "$list" >/dev/null
    if ! grep -q '^Types: deb-src' "$list"; then  # a one-line sources.list instead
        grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' \
            | $SUDO tee /etc/apt/sources.list.d/curbside-deb-src.list >/dev/null
        $SUDO rm -f "$list"
    fi
    apt_retry apt-get update -q >&2
fi
srcVersion() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1; }

EMCC_VERSION=$(emcc --version | head -1 | sed 's/.* \([0-9][0-9.]*\) .*/\1/')
key="emcc-$EMCC_VERSION"
declare -A VERSION
for s in "${SOURCES[@]}"; do
    VERSION[$s]=$(srcVersion "$s")
    [ -n "${VERSION[$s]}" ] || { echo "No source package $s in the archive" >&2; exit 1; }
    key="$key-$s-${VERSION[$s]}"
done
# And by this script's own text: a change to how the libraries are built builds them afresh.
key="$key-$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-8)"
key=$(printf '%s\n' "$key" | sed 's/[^A-Za-z0-9._-]/_/g')

CACHE=${CURBSIDE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/curbside-web}
PREFIX="$CACHE/$key"
GTEST_VERSION=$(dpkg-query -W -f='${Version}' googletest)
GTEST_STAMP="$PREFIX/.googletest-$(printf '%s' "$GTEST_VERSION" | sed 's/[^A-Za-z0-9._-]/_/g')"
JOBS=${JOBS:-6}
# emscripten's tools run on node, which does not look in Debian's own module folder by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The test framework for the game's own tests in the browser's engine, from the sources Debian
# ships in its googletest package.
buildGoogletest() {
    local work
    work=$(mktemp -d)
    emcmake cmake -S /usr/src/googletest -B "$work" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON >&2
    cmake --build "$work" -j "$JOBS" >&2
    cmake --install "$work" >&2
    rm -rf "$work"
    touch "$GTEST_STAMP"
}
if [ -f "$PREFIX/.complete" ]; then
    [ -f "$GTEST_STAMP" ] || buildGoogletest
    echo "$PREFIX"
    exit 0
fi

WORK=$(mktemp -d "$CACHE.work.XXXXXX" 2>/dev/null || { mkdir -p "$CACHE"; mktemp -d "$CACHE/work.XXXXXX"; })
trap 'rm -rf "$WORK"' EXIT
rm -rf "$PREFIX"
mkdir -p "$PREFIX/include" "$PREFIX/lib"

fetch() {  # unpacks Debian's source of $1 into $WORK/$1 (without Debian's patches' build rules)
    (cd "$WORK" && apt-get source -q --download-only "$1=${VERSION[$1]}" >&2 \
        && dpkg-source -x --skip-patches "$1"_*.dsc "$1" >&2)
}
cmakeBuild() {  # cmakeBuild NAME [cmake options...]
    local name=$1
    shift
    emcmake cmake -S "$WORK/$name" -B "$WORK/$name/build-web" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >&2
    cmake --build "$WORK/$name/build-web" -j "$JOBS" >&2
    cmake --install "$WORK/$name/build-web" >&2
}

for s in "${SOURCES[@]}"; do fetch "$s"; done

# What the page downloads and compiles is kept to what the game uses: FreeType with its TrueType
# driver alone (and the auto-hinter, the glyph names and the smooth rasteriser), the picture
# library with PNG alone, the sound library with MP3 and WAV, SQLite without its JSON functions,
# deprecated calls, shared cache and progress callbacks.
cat > "$WORK/freetype/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES

cmakeBuild libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
cmakeBuild freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON
cmakeBuild libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
cmakeBuild libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
cmakeBuild libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_MP3=ON \
    -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=OFF

# SQLite: the single-file amalgamation made from Debian's source tree (a host tool step), then
# compiled for the web with no threads and no loadable extensions.
(cd "$WORK/sqlite3" && mkdir -p amalg && cd amalg && ../configure --disable-tcl >&2 \
    && make -j "$JOBS" sqlite3.c >&2)
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -DSQLITE_OMIT_JSON -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE \
    -DSQLITE_OMIT_PROGRESS_CALLBACK \
    -c "$WORK/sqlite3/amalg/sqlite3.c" -o "$WORK/sqlite3.o"
emar rcs "$PREFIX/lib/libsqlite3.a" "$WORK/sqlite3.o"
cp "$WORK/sqlite3/amalg/sqlite3.h" "$PREFIX/include/"

# The deflate library the game inflates its atlas pages with (engine/sdl/sdl_png.h): its static
# library alone, from its own makefile.
(cd "$WORK/libdeflate" && emmake make -j "$JOBS" libdeflate.a CC=emcc AR=emar CFLAGS=-O2 >&2)
cp "$WORK/libdeflate/libdeflate.a" "$PREFIX/lib/"
cp "$WORK/libdeflate/libdeflate.h" "$PREFIX/include/"

buildGoogletest
touch "$PREFIX/.complete"
echo "$PREFIX"
