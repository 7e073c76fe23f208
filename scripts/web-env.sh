# Sourced by the web scripts: what Debian's emscripten 3.1.6 needs to run offline under Node 20.
export NODE_PATH=/usr/share/nodejs          # Debian's acorn
export NODE_OPTIONS=--no-experimental-fetch # else "Failed to parse URL" in its configure tests
export EMCC_SKIP_SANITY_CHECK=1         # the toolchain is Debian's, checked by its package
