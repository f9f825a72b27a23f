#!/usr/bin/env bash
# Builds the evaluator, the tools and the tests, then runs every test: unit tests, end-to-end
# cases, the tools' tests, the Windows build under wine, then the same end-to-end cases against
# the WebAssembly build (scripts/web.sh) under node. Installs whatever they need first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVZM_TESTS=ON -DVZM_TOOLS=ON >/dev/null
cmake --build build
cd build && ctest --output-on-failure -j2
cd ..
bash scripts/web.sh
cd build-web && ctest --output-on-failure -j2
