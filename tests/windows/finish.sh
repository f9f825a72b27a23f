#!/usr/bin/env bash
# Stops the wine server that tests/windows/prepare.sh started for the test run, and lists the
# runs that were made again (prepare.sh's wrapper):
#
#   finish.sh BUILD_DIR
set -u
[ -d "$1/wineprefix" ] || exit 0
export WINEPREFIX
WINEPREFIX=$(cd "$1/wineprefix" && pwd)  # wine takes only an absolute prefix
wineserver -k 2>/dev/null
# The runs that ended with 1 and printed nothing, and were made again (see prepare.sh): wine's
# failures to start a program, and the programs that end so themselves.
if [ -s "$1/retries.log" ]; then
  echo "runs made again after ending with 1 and printing nothing:"
  cat "$1/retries.log"
fi
exit 0
