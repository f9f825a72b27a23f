#!/usr/bin/env bash
# Installs the browser tests' locked node packages (npm ci) into tests/browser/node_modules when
# they are missing or were installed from another package-lock.json (scripts/npm-ci.sh).
#
#   bash tests/browser/install.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec bash "$here/../../scripts/npm-ci.sh" "$here"
