#!/usr/bin/env bash
# The game in the browser: installs what the web build needs (emscripten, chromium, ...),
# cross-builds the libraries once into a cache outside the checkout (scripts/web-libs.sh),
# draws the assets with the native tools, builds the page into build/web/ (index.html, .js,
# .wasm, .data, and later.js and later.data, fetched after the first frame) and serves it on
# http://127.0.0.1:8080.
#
#   scripts/web.sh             build and serve (Ctrl-C stops the server)
#   scripts/web.sh --build     build only (what the browser test needs)
#   INKVALE_WEB_PORT=N         serve on another port
#   INKVALE_NATIVE_BUILD=DIR   a configured native build whose tools draw the assets
#                              (default build/web-tools, a Release build of the tools only)
#   INKVALE_WEB_CACHE=DIR      where the cross-built libraries are kept (~/.cache/inkvale-web)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
case "${1:-}" in
  --build) serve=0 ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--build]" >&2; exit 2 ;;
esac

scripts/deps.sh
PACKAGES=(emscripten nodejs chromium python3-websocket python3-pil vorbis-tools)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
source scripts/web-env.sh
jobs=${INKVALE_WEB_JOBS:-$(nproc)}

# The tools stay native: the page packs the pictures and sounds they draw.
native=${INKVALE_NATIVE_BUILD:-build/web-tools}
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DINKVALE_BUILD_TESTS=OFF \
    -DINKVALE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$native" --target inkvale_assets inkvale_web_split -j"$jobs"
# Two downloads: what the first screens need, and the designs, backdrops and ads after the first
# frame; the sounds as Ogg Vorbis.
pack=build/web-pack
mkdir -p "$pack"
"$native/app/inkvale_web_split" >"$pack/split.txt"
/usr/bin/python3 web/pack.py --assets "$native/assets" --split "$pack/split.txt" --out "$pack"

prefix=$(scripts/web-libs.sh)
# emcmake points pkg-config at emscripten's own folder and then at EM_PKG_CONFIG_PATH.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH= EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DINKVALE_WEB_ASSETS="$PWD/$pack/first" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" >/dev/null
cmake --build build/web-cmake --target inkvale -j"$jobs"
mkdir -p build/web
for f in build/web-cmake/app/index.{html,js,wasm,data} "$pack"/later.{js,data}; do
  name=${f##*/}
  cp -f "$f" "build/web/$name.tmp" && mv -f "build/web/$name.tmp" "build/web/$name"
done
/usr/bin/python3 web/serve.py --report build/web

if [ $serve = 1 ]; then
  port=${INKVALE_WEB_PORT:-8080}
  echo "Inkvale: http://127.0.0.1:$port/"
  exec /usr/bin/python3 web/serve.py --port "$port" build/web
fi
