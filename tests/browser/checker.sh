#!/usr/bin/env bash
# The browser checker's tests in headless Chromium, through puppeteer-core.
#
#   checker.sh PAGE NATIVE_BUILD TEST_FILE
#
# PAGE is build-web/terasovje-checker.html, NATIVE_BUILD the native build folder (the evaluator,
# vzm-view and vzm-generate it holds are compared with the page). Installs the locked node
# packages (npm ci) when node_modules is missing, then runs TEST_FILE with node's test runner.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
[ -d "$here/node_modules" ] || (cd "$here" && npm ci --no-audit --no-fund >&2)
build="$(realpath "$2")"
VZM_PAGE="$(realpath "$1")" VZM_EVALUATOR="$build/Vzm38Terasovje" \
  VZM_VIEW="$build/tools/view/vzm-view" VZM_GENERATE="$build/tools/vzm-generate" \
  exec node --test "$here/$3"
