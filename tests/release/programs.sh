#!/usr/bin/env bash
# Where the release's build of one system is, when its programs are the working tree's:
#
#   programs.sh REPOSITORY FOLDER BUILD
#
# prints FOLDER/clone/BUILD (say, build-windows), the build tests/release/build.sh made in FOLDER,
# when it made the downloads from REPOSITORY's current commit and REPOSITORY's tracked files are
# unchanged since that commit; otherwise (no release made, an earlier commit, uncommitted
# changes, not a git checkout) prints nothing and exits with 1, and the caller builds its own.
set -euo pipefail
repository=$1 folder=$2 build=$3
[ -f "$folder/commit" ] && [ -d "$folder/clone/$build" ] || exit 1
head=$(git -C "$repository" rev-parse HEAD 2>/dev/null) || exit 1
[ "$head" = "$(cat "$folder/commit")" ] || exit 1
changes=$(git -C "$repository" status --porcelain --untracked-files=no) || exit 1
[ -z "$changes" ] || exit 1
(cd "$folder/clone/$build" && pwd)
