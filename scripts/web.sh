#!/usr/bin/env bash
# Builds the WebAssembly build in build-web with Debian's emscripten: the evaluator's own main
# for node (build-web/Vzm38Terasovje.js, run by the end-to-end cases labelled `web`) and the
# browser page.
#
#   bash scripts/web.sh
#
# Installs emscripten with apt-get when it is missing. Emscripten's own tools run under node and
# need Debian's acorn, found through Debian's folder of node modules.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh emscripten nodejs
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j2
