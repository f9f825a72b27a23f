#!/usr/bin/env bash
# Stops the wine server that tests/windows/prepare.sh started for the test run, and lists the
# runs that wine failed to start and that were made again:
#
#   finish.sh BUILD_DIR
set -u
[ -d "$1/wineprefix" ] || exit 0
export WINEPREFIX
WINEPREFIX=$(cd "$1/wineprefix" && pwd)  # wine takes only an absolute prefix
wineserver -k 2>/dev/null
# The runs that wine failed to start and that were made again (see prepare.sh).
if [ -s "$1/retries.log" ]; then
  echo "wine failed to start these runs once; they were made again:"
  cat "$1/retries.log"
fi
exit 0
