#!/usr/bin/env bash
# The layers of src/: which folder includes which, read from the `#include "folder/..."` lines
# of every file in each folder. Prints one line a folder (the folders it includes); fails,
# with exit code 1, when two folders include each other both ways, naming a file of each way.
# A ctest test (layers.no_two_way_includes) runs it over the checkout.
#
#   layers.sh [SRC_FOLDER]     (default: the checkout's src/)
set -euo pipefail
src=${1:-$(dirname "$0")/../src}
declare -A edge=()  # "from to" -> a file of `from` that includes a header of `to`
for dir in "$src"/*/; do
  from=$(basename "$dir")
  while IFS= read -r line; do
    file=${line%%:*}
    to=${line#*:}
    to=${to#*\"}
    to=${to%%/*}
    [ "$to" != "$from" ] && [ -d "$src/$to" ] && [ -z "${edge["$from $to"]+set}" ] &&
      edge["$from $to"]=${file#"$src"/}
  done < <(grep -rHo '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]*/' "$dir" || true)
done
fail=0
for dir in "$src"/*/; do
  from=$(basename "$dir")
  tos=()
  for key in "${!edge[@]}"; do
    [ "${key% *}" = "$from" ] && tos+=("${key#* }")
  done
  sorted=$(printf '%s\n' "${tos[@]:-}" | sort | tr '\n' ' ')
  echo "$from: ${sorted% }"
  for to in "${tos[@]:-}"; do
    [ -n "$to" ] || continue
    if [ -n "${edge["$to $from"]+set}" ] && [[ $from < $to ]]; then
      echo "layers.sh: $from and $to include each other: ${edge["$from $to"]} includes $to/..., ${edge["$to $from"]} includes $from/..." >&2
      fail=1
    fi
  done
done
exit $fail
