#!/usr/bin/env bash
# Stops the wine server that tests/windows/prepare.sh started for the test run:
#
#   finish.sh BUILD_DIR
set -u
[ -d "$1/wineprefix" ] || exit 0
export WINEPREFIX
WINEPREFIX=$(cd "$1/wineprefix" && pwd)  # wine takes only an absolute prefix
wineserver -k 2>/dev/null
exit 0
