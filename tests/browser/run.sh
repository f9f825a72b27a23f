#!/usr/bin/env bash
# Click tests of the tools' HTML pages in headless Chromium, through puppeteer-core.
#
#   run.sh VZM_BATCH
#
# Installs the locked node packages (install.sh) when missing or out of date, then runs the page
# tests with node's test runner; each test makes its own files in a temporary folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/install.sh"
VZM_BATCH="$(realpath "$1")" exec node --test "$here/batch_page.test.js"
