#!/usr/bin/env bash
# Builds the WebAssembly build in build-web with Debian's emscripten: the evaluator's own main
# for node (build-web/Vzm38Terasovje.js, run by the end-to-end cases labelled `web`) and the
# browser page, its script bundled by esbuild (web/build.mjs, installed from web/package-lock.json
# with npm ci). The page holds a second build of its module, made first in build-web-async: the
# same sources with emscripten's exceptions and Asyncify on the module's reads, for browsers
# without JavaScript promise integration (web/CMakeLists.txt).
#
#   bash scripts/web.sh [TARGET...]     (default: everything, the tests' programs included)
#
# Installs emscripten with apt-get when it is missing. Emscripten's own tools run under node and
# need Debian's acorn, found through Debian's folder of node modules. The tools' header-only
# libraries (CLI11, nlohmann-json) are copied into build-web/header-libraries, which is all the
# WebAssembly build sees of /usr/include.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh emscripten nodejs libcli11-dev nlohmann-json3-dev
# npm (with some builds of nodejs, a package of its own in Debian's) installs the page's bundler.
command -v npm >/dev/null 2>&1 || bash scripts/setup.sh npm
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
headers=$(bash scripts/header-libraries.sh build-web)
emcmake cmake -S . -B build-web-async -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVZM_HEADER_LIBRARIES="$headers" -DVZM_WEB_EXCEPTIONS=-fexceptions \
  -DVZM_CHECKER_ASYNCIFY=ON >/dev/null
cmake --build build-web-async -j2 --target terasovje-checker-module
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVZM_HEADER_LIBRARIES="$headers" \
  -DVZM_CHECKER_ASYNC_MODULE="$(realpath build-web-async)/web/terasovje-checker-module.js" >/dev/null
cmake --build build-web -j2 ${1:+--target "$@"}
