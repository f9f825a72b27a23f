#!/usr/bin/env bash
# Makes the Windows programs ready for the tests under wine:
#
#   prepare.sh BUILD_DIR
#
# cross-builds every program into BUILD_DIR (scripts/windows.sh), creates the wine prefix
# BUILD_DIR/wineprefix (its first start is slow), starts its wine server for the whole test run
# and writes BUILD_DIR/bin/NAME for every program: a script that runs NAME.exe under wine, so
# that the test runners call it as they call the Linux programs.
#
# The server is started here, persistent, and stopped only by the fixture's cleanup
# (tests/windows/finish.sh). Left to itself, a wine server exits three seconds after its last
# program and the next program starts a new one (two programs started together race to start
# it); with one server for the run, no case depends on that hand-over.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$1"
build=$(cd "$1" && pwd)
VZM_WINDOWS_BUILD=$build bash "$root/scripts/windows.sh" >/dev/null

export WINEPREFIX=$build/wineprefix WINEDEBUG=-all
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1
wineserver -w
wineserver -p </dev/null >/dev/null 2>&1

mkdir -p "$build/bin"
while IFS= read -r exe; do
  name=$(basename "$exe" .exe)
  cat >"$build/bin/$name" <<WRAPPER
#!/bin/sh
# $name.exe under wine (written by tests/windows/prepare.sh)
export WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all LC_ALL=C.UTF-8
exec wine '$exe' "\$@"
WRAPPER
  chmod +x "$build/bin/$name"
done < <(find "$build" -name '*.exe' -not -path '*/CMakeFiles/*' -not -path '*/wineprefix/*')
echo "Windows programs ready in $build/bin"
