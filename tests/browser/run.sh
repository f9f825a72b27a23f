#!/usr/bin/env bash
# Click tests of the tools' HTML pages in headless Chromium, through puppeteer-core.
#
#   run.sh VZM_BATCH
#
# Installs the locked node packages (npm ci) when node_modules is missing, then runs the page
# tests with node's test runner; each test makes its own files in a temporary folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
[ -d "$here/node_modules" ] || (cd "$here" && npm ci --no-audit --no-fund >&2)
VZM_BATCH="$(realpath "$1")" exec node --test "$here/batch_page.test.js"
