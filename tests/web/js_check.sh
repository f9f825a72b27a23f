#!/usr/bin/env bash
# The page's and the browser tests' JavaScript checked as clang-tidy checks the C++: TypeScript's
# checker over their JSDoc (no emit) and ESLint, both from web/package-lock.json (installed by
# scripts/npm-ci.sh, as the page's build installs them).
#
#   js_check.sh types PROJECT    tsc -p PROJECT (web, web/worker, web/tsconfig.node.json or
#                                tests/browser, whose types need the tests' own packages)
#   js_check.sh lint             eslint over web/ and tests/browser/ (web/eslint.config.mjs)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bash "$root/scripts/npm-ci.sh" "$root/web"
cd "$root"
case "${1:-}" in
  types)
    [ "$2" != tests/browser ] || bash tests/browser/install.sh
    exec web/node_modules/.bin/tsc -p "$2" ;;
  lint)
    exec web/node_modules/.bin/eslint -c web/eslint.config.mjs --max-warnings 0 web tests/browser ;;
  *)
    echo "usage: js_check.sh types PROJECT | lint" >&2
    exit 2 ;;
esac
