#!/usr/bin/env bash
# The judge package as an organiser makes and uploads it, tested end to end:
#
#   package_test.sh REPOSITORY
#
# clones the repository's committed state into a scratch folder, runs scripts/judge-package.sh
# there, then does what DOMjudge and Kattis do with a validator folder: copies its files into an
# empty folder (it must hold no subfolder, as a zip flattened with `zip -r -j`) and runs `build`
# there, which must leave an executable `run`. The two programs built so, with the package's
# static CMS checker, then run every judge-protocol case in tests/judge/cases that needs neither
# generated gigabytes nor an address-space limit (those measure the CMake build).
set -euo pipefail
repository=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

git clone -q "$repository" "$tmp/clone"
bash "$tmp/clone/scripts/judge-package.sh" "$tmp/package"

mkdir "$tmp/bin"
for validator in output_validator input_validator; do
  folder=$tmp/package/$validator
  if [ -n "$(find "$folder" -mindepth 1 -type d)" ]; then
    echo "$validator: the folder holds a subfolder, which a flattening zip would lose"
    exit 1
  fi
  host=$tmp/host-$validator
  mkdir "$host"
  cp "$folder"/* "$host/"
  (cd "$host" && ./build)
  [ -x "$host/run" ] || { echo "$validator: build left no executable run"; exit 1; }
  ln -s "$host/run" "$tmp/bin/vzm-${validator//_/-}"
done

checker=$tmp/package/vzm-cms-checker
if readelf -l "$checker" | grep -q 'Requesting program interpreter'; then
  echo "vzm-cms-checker is not a static binary"
  exit 1
fi
ln -s "$checker" "$tmp/bin/vzm-cms-checker"

fail=0
cases=$tmp/clone/tests/judge/cases
for case_dir in "$cases"/*/; do
  [ -f "$case_dir/labels" ] || [ -f "$case_dir/limit_kb" ] && continue
  if ! out=$(bash "$tmp/clone/tests/judge/run_case.sh" "$tmp/bin" "$case_dir" 2>&1); then
    echo "--- $(basename "$case_dir") fails with the packaged programs:"
    echo "$out"
    fail=1
  fi
done
exit $fail
