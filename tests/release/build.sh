#!/usr/bin/env bash
# The downloads made as a user makes them, once for the test run:
#
#   build.sh REPOSITORY FOLDER
#
# empties FOLDER, clones the repository's committed state into FOLDER/clone and runs
# scripts/release.sh there: one command, nothing built before (its output in
# FOLDER/release.log, printed when it fails). Then writes FOLDER/commit, the commit the downloads
# were made from. tests/release/release_test.sh checks the downloads; the Windows and arm64
# suites (tests/windows, tests/arm64) run the very programs built here when the repository's
# working tree is that commit unchanged (tests/release/programs.sh), rather than cross-building
# the same sources a second time.
set -euo pipefail
repository=$1
rm -rf "$2"
mkdir -p "$2"
folder=$(cd "$2" && pwd)

git clone -q "$repository" "$folder/clone"
(cd "$folder/clone" && bash scripts/release.sh >"$folder/release.log" 2>&1) ||
  { cat "$folder/release.log"; exit 1; }
git -C "$folder/clone" rev-parse HEAD >"$folder/commit"
echo "downloads of $(cat "$folder/commit") in $folder/clone/dist"
