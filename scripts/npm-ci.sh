#!/usr/bin/env bash
# Installs a folder's locked node packages (npm ci, from its package-lock.json) into its
# node_modules when they are missing or were installed from another lock file (a copy of the
# lock they were installed from is kept beside them), one install at a time. npm's cache is
# used before the registry (--prefer-offline): once cached, an install needs no network. No
# package's install script runs (--ignore-scripts): none of those locked needs one (esbuild's
# only checks its binary, which it finds in its platform's package without it).
#
#   bash scripts/npm-ci.sh DIR      (web/: the page's bundler and checks; tests/browser/)
set -euo pipefail
here="$(cd "$1" && pwd)"
installed=$here/node_modules/.installed-from-lock.json
cmp -s "$here/package-lock.json" "$installed" 2>/dev/null && exit 0
exec 9>"$here/.install.lock"
flock 9
cmp -s "$here/package-lock.json" "$installed" 2>/dev/null && exit 0
(cd "$here" && npm ci --prefer-offline --ignore-scripts --no-audit --no-fund >&2)
cp "$here/package-lock.json" "$installed"
