#!/usr/bin/env bash
# Builds the evaluator and its tests, then runs every test: unit tests and end-to-end cases.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
cd build && ctest --output-on-failure -j2
