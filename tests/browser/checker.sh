#!/usr/bin/env bash
# The browser checker's tests, through puppeteer-core (Chromium, Firefox) or selenium-webdriver
# (WebKit, under xvfb-run: its MiniBrowser needs a display).
#
#   checker.sh PAGE NATIVE_BUILD TEST_FILE [ENGINE SUITE]
#
# PAGE is build-web/terasovje-checker.html, NATIVE_BUILD the native build folder (the evaluator,
# vzm-view and vzm-generate it holds are compared with the page); ENGINE (chromium, firefox or
# webkit) and SUITE are handed to TEST_FILE as VZM_ENGINE and VZM_SUITE. Installs the locked node
# packages (install.sh) when missing or out of date, then runs TEST_FILE with node's test runner.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/install.sh"
build="$(realpath "$2")"
engine=${4:-chromium}
display=()
[ "$engine" != webkit ] || display=(xvfb-run -a)
VZM_PAGE="$(realpath "$1")" VZM_EVALUATOR="$build/Vzm38Terasovje" \
  VZM_VIEW="$build/tools/view/vzm-view" VZM_GENERATE="$build/tools/vzm-generate" \
  VZM_ENGINE="$engine" VZM_SUITE="${5:-}" \
  exec "${display[@]}" node --test "$here/$3"
