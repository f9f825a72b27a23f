#!/usr/bin/env bash
# Runs an end-to-end case (its files, or those its `generate` writes) through a WebAssembly
# build of the evaluator under node, without the case's address-space limit (the build's own
# memory is small), and compares the report with expected.txt.
#
#   small_memory.sh EVALUATOR_JS CASE_DIR
set -u
js=$1 case_dir=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if [ -x "$case_dir/generate" ]; then
  "$case_dir/generate" "$tmp" || { echo "generate failed"; exit 1; }
else
  cp "$case_dir/input.txt" "$case_dir/submission.txt" "$tmp/"
fi
node "$js" eval "$tmp/input.txt" "$tmp/submission.txt" "$tmp/report.txt" || { echo "exit $?"; exit 1; }
cmp "$case_dir/expected.txt" "$tmp/report.txt"
