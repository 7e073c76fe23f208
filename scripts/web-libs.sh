#!/usr/bin/env bash
# Cross-builds the libraries the browser build links (zlib, libpng, FreeType, pixman, SDL2,
# SDL2_mixer, stb_vorbis, cairo, libwebp) with emscripten, from Debian's source packages, into a cache outside the
# checkout. The cache folder's name is a hash of the versions, the flags and this script, so a
# later run (or CI on the same machine) finds them built and returns at once.
#
#   scripts/web-libs.sh            prints the prefix (lib/, include/, lib/pkgconfig/) on stdout
#   INKVALE_WEB_CACHE=DIR          where the cache lives (default ~/.cache/inkvale-web)
#   INKVALE_WEB_JOBS=N             parallel jobs (default: the number of cores)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/web-env.sh"

# Upstream versions of bookworm's source packages; the tarballs are checked against these names.
declare -A VERSION=(
  [zlib]=1.2.13 [libpng1.6]=1.6.39 [freetype]=2.12.1 [pixman]=0.42.2
  [libsdl2]=2.26.5 [libsdl2-mixer]=2.6.2 [cairo]=1.16.0
)
# Added since: each one's version is in its stamp's name below rather than in the cache's key, so
# adding one (or moving it to another version) builds only it.
declare -A ADDED=([libwebp]=1.2.4)
OPT_WEB=-O2 SIMD_WEB=-msimd128
CFLAGS_WEB="$OPT_WEB $SIMD_WEB"

cache=${INKVALE_WEB_CACHE:-$HOME/.cache/inkvale-web}
jobs=${INKVALE_WEB_JOBS:-$(nproc)}
# Raise RECIPE when a library's build below changes in a way that changes what it makes.
RECIPE=1
key=$( (emcc --version | head -1; declare -p VERSION; echo "$CFLAGS_WEB $RECIPE") |
  sha256sum | cut -c1-16)
prefix=$cache/$key
for pkg in "${!ADDED[@]}"; do VERSION[$pkg]=${ADDED[$pkg]}; done
webp_stamp=webp-${VERSION[libwebp]}
# The stamp names of every library, as below: all of them there means nothing to do.
stamps=zlib.libpng.freetype.2.pixman.sdl2.mixer.2.stb.cairo.$webp_stamp
if [[ -f $prefix/.done-$stamps ]]; then
  echo "$prefix"
  exit 0
fi
log() { echo "web-libs: $*" >&2; }

# --- sources: apt-get source with a private sources list, never touching the system's apt ---
src=$cache/src
mkdir -p "$src/apt/lists/partial" "$src/apt/cache/archives/partial"
# The deb-src entry uses the mirror the system's apt already uses.
mirror=$(grep -h -m1 -E '^URIs: .*/debian/?$' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' || true)
[[ -n $mirror ]] || mirror=$(grep -h -m1 -E '^deb .*/debian/? ' /etc/apt/sources.list 2>/dev/null | awk '{print $2}' || true)
[[ -n $mirror ]] || { log "no Debian mirror found in /etc/apt"; exit 1; }
echo "deb-src $mirror bookworm main" >"$src/apt/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$src/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$src/apt/lists" -o "Dir::Cache=$src/apt/cache" -qq)
[[ $(id -u) == 0 ]] && apt_opts+=(-o APT::Sandbox::User=root)
need_fetch=0
for pkg in "${!VERSION[@]}"; do
  ls "$src/${pkg}_${VERSION[$pkg]}"*.orig.tar.* >/dev/null 2>&1 || need_fetch=1
done
if [[ $need_fetch == 1 ]]; then
  log "fetching Debian's source packages"
  apt-get "${apt_opts[@]}" update
  for pkg in "${!VERSION[@]}"; do
    ls "$src/${pkg}_${VERSION[$pkg]}"*.orig.tar.* >/dev/null 2>&1 && continue
    # Only the upstream tarball is used; a missing Debian diff does not matter.
    (cd "$src" && apt-get "${apt_opts[@]}" source --download-only "$pkg") || true
    ls "$src/${pkg}_${VERSION[$pkg]}"*.orig.tar.* >/dev/null 2>&1 ||
      { log "no source tarball of $pkg ${VERSION[$pkg]}"; exit 1; }
  done
fi

# Each library leaves a stamp in the prefix, so a run that stopped goes on where it stopped; a
# library whose build below changes gets a new stamp name (freetype.2), so only it is built again.
work=$cache/work-$key
mkdir -p "$work" "$prefix/lib/pkgconfig" "$prefix/include"
built() { [[ -f $prefix/.built-$1 ]]; }
stamp() { touch "$prefix/.built-$1"; }
unpack() {  # unpack PKG -> prints the source folder
  local tarball dir
  tarball=$(ls "$src/${1}_${VERSION[$1]}"*.orig.tar.* | head -1)
  dir=$work/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  tar -xf "$tarball" -C "$dir" --strip-components=1
  echo "$dir"
}
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig  # emconfigure and emcmake set pkg-config's path from it
# Configure checks link a test program each; at -O0 those links skip wasm-opt, which is most of
# their time. The libraries are static, so nothing real is linked with these flags.
export CFLAGS="$CFLAGS_WEB" CXXFLAGS="$CFLAGS_WEB" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib -O0"
cmake_web=(emcmake cmake -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="$SIMD_WEB" -DCMAKE_C_FLAGS_RELEASE="$OPT_WEB -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS=-O0
  -DCMAKE_POLICY_DEFAULT_CMP0056=NEW -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch")

if ! built zlib; then
log "zlib"
d=$(unpack zlib)
# zlib's own CMake breaks on Debian's tarball; its configure script is enough.
(cd "$d" && emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
  emmake make -j"$jobs" libz.a >/dev/null && emmake make install >/dev/null)
stamp zlib
fi

if ! built libpng; then
log "libpng"
d=$(unpack libpng1.6)
(cd "$d" && "${cmake_web[@]}" -S . -B build -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DSKIP_INSTALL_EXECUTABLES=ON -DSKIP_INSTALL_PROGRAMS=ON \
  -DSKIP_INSTALL_FILES=OFF >/dev/null &&
  cmake --build build -j"$jobs" --target png_static >/dev/null && cmake --install build >/dev/null)
stamp libpng
fi

if ! built freetype.2; then
log "freetype"
d=$(unpack freetype)
# Our zlib: without it FreeType compiles in its own copy, whose symbols clash with zlib's.
(cd "$d" && "${cmake_web[@]}" -S . -B build -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" >/dev/null &&
  cmake --build build -j"$jobs" >/dev/null && cmake --install build >/dev/null)
stamp freetype.2
fi

if ! built pixman; then
log "pixman"
d=$(unpack pixman)
# No SIMD or assembler paths for wasm: the generic C is what runs there.
(cd "$d" && emconfigure ./configure --prefix="$prefix" --disable-shared --enable-static \
  --disable-openmp --disable-loongson-mmi --disable-mmx --disable-sse2 --disable-ssse3 \
  --disable-vmx --disable-arm-simd --disable-arm-neon --disable-arm-iwmmxt --disable-mips-dspr2 \
  --disable-gcc-inline-asm --disable-timers --disable-gtk --disable-libpng >/dev/null &&
  emmake make -C pixman -j"$jobs" >/dev/null && emmake make -C pixman install >/dev/null &&
  install -m644 pixman-1.pc "$prefix/lib/pkgconfig/")
stamp pixman
fi

if ! built sdl2; then
log "SDL2"
d=$(unpack libsdl2)
(cd "$d" && "${cmake_web[@]}" -S . -B build -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF \
  -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF >/dev/null &&
  cmake --build build -j"$jobs" >/dev/null && cmake --install build >/dev/null)
stamp sdl2
fi

if ! built mixer.2; then
log "SDL2_mixer"
d=$(unpack libsdl2-mixer)
# Only the output device: the game mixes and decodes its sounds itself (its Ogg Vorbis with the
# stb decoder below), so the mixer's own decoders would be dead weight, and its stb copy would
# clash with ours.
(cd "$d" && "${cmake_web[@]}" -S . -B build -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" >/dev/null &&
  cmake --build build -j"$jobs" >/dev/null && cmake --install build >/dev/null)
# 2.6.2 writes its .pc only for shared builds. The library by its path: emcc takes
# -lSDL2_mixer for its downloadable port.
cat >"$prefix/lib/pkgconfig/SDL2_mixer.pc" <<PC
prefix=$prefix
Name: SDL2_mixer
Description: mixer library for Simple DirectMedia Layer
Version: ${VERSION[libsdl2-mixer]}
Requires: sdl2
Libs: \${prefix}/lib/libSDL2_mixer.a
Cflags: -I\${prefix}/include/SDL2
PC
stamp mixer.2
fi

if ! built stb; then
log "stb_vorbis"
# The game's Ogg Vorbis decoder: stb_vorbis 1.22 as SDL2_mixer 2.6 carries it (Debian's stb on the
# desktop is the same version), built as plain stb_vorbis (SDL_mixer's read hooks off), reading
# from memory.
d=$(unpack libsdl2-mixer)
mkdir -p "$prefix/include/stb"
install -m644 "$d/src/codecs/stb_vorbis/stb_vorbis.h" "$prefix/include/stb/"
emcc $CFLAGS_WEB -DNDEBUG -x c -c "$d/src/codecs/stb_vorbis/stb_vorbis.h" -o "$d/stb_vorbis.o"
rm -f "$prefix/lib/libstb_vorbis.a"
emar rcs "$prefix/lib/libstb_vorbis.a" "$d/stb_vorbis.o"
cat >"$prefix/lib/pkgconfig/stb.pc" <<PC
prefix=$prefix
Name: stb
Description: stb_vorbis
Version: 0.0
Libs: \${prefix}/lib/libstb_vorbis.a
Cflags: -I\${prefix}/include/stb
PC
stamp stb
fi

if ! built cairo; then
log "cairo"
d=$(unpack cairo)
"$here/web-cairo-fix.py" "$d/src"
# Keep make from rerunning automake over the unpacked outputs.
find "$d" -name 'Makefile.in' -o -name configure -o -name aclocal.m4 -o -name config.h.in |
  xargs touch
(cd "$d" && ax_cv_c_float_words_bigendian=no CFLAGS="$CFLAGS_WEB -DCAIRO_NO_MUTEX=1" \
  emconfigure ./configure --prefix="$prefix" --disable-shared --enable-static --enable-ft \
  --disable-fc --disable-xlib --disable-xlib-xrender --disable-xcb --disable-gl --disable-glesv2 \
  --disable-pdf --disable-ps --disable-svg --disable-script --disable-interpreter --disable-trace \
  --disable-gobject --disable-png --disable-valgrind --disable-symbol-lookup \
  --disable-full-testing --without-x >/dev/null &&
  emmake make -C src -j"$jobs" >/dev/null && emmake make -C src install >/dev/null &&
  install -m644 src/cairo.pc src/cairo-ft.pc "$prefix/lib/pkgconfig/" 2>/dev/null ||
  install -m644 src/cairo.pc "$prefix/lib/pkgconfig/")
stamp cairo
fi

if ! built "$webp_stamp"; then
log "libwebp"
d=$(unpack libwebp)
# The encoder and its animation muxer, for the time-lapse: no tools, no threads (the page has
# none), its plain C paths.
(cd "$d" && "${cmake_web[@]}" -S . -B build -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
  -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
  -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF \
  -DWEBP_BUILD_EXTRAS=OFF -DWEBP_USE_THREAD=OFF -DWEBP_ENABLE_SIMD=OFF >/dev/null &&
  cmake --build build -j"$jobs" >/dev/null && cmake --install build >/dev/null)
stamp "$webp_stamp"
fi

# Only static libraries live here: what a library needs privately the game links too.
for pc in "$prefix"/lib/pkgconfig/*.pc; do
  sed -i -e 's/^Requires.private:/Requires:/' "$pc"
  libs_private=$(sed -n 's/^Libs.private: *//p' "$pc")
  if [[ -n $libs_private ]]; then
    sed -i -e '/^Libs.private:/d' -e "s|^Libs: \(.*\)|Libs: \1 $libs_private|" "$pc"
  fi
done
rm -rf "$work"
touch "$prefix/.done-$stamps"
log "built into $prefix"
echo "$prefix"
