#!/usr/bin/env bash
# Builds the evaluator and its tests, then runs every test: unit tests and end-to-end cases, then
# the same end-to-end cases against the WebAssembly build (scripts/web.sh) under node.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
cd build && ctest --output-on-failure -j2
cd ..
bash scripts/web.sh
cd build-web && ctest --output-on-failure -j2
