#!/usr/bin/env bash
# Builds the browser version into build-web/site/ with Debian's emscripten
# (./play web and ./test install it). The folder is the whole site: any
# static web server can serve it.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten finds its JavaScript tools (acorn) there when it optimises.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j"${VELQUIN_JOBS:-$(nproc)}" --target velquin_site
