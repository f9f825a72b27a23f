#!/usr/bin/env bash
# Installs the browser tests' locked node packages (npm ci) into tests/browser/node_modules when
# they are missing or were installed from another package-lock.json (a copy of the lock they were
# installed from is kept beside them), one install at a time.
#
#   bash tests/browser/install.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
installed=$here/node_modules/.installed-from-lock.json
cmp -s "$here/package-lock.json" "$installed" 2>/dev/null && exit 0
exec 9>"$here/.install.lock"
flock 9
cmp -s "$here/package-lock.json" "$installed" 2>/dev/null && exit 0
(cd "$here" && npm ci --no-audit --no-fund >&2)
cp "$here/package-lock.json" "$installed"
