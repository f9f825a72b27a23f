#!/usr/bin/env bash
# vzm-batch.exe under wine against the Linux vzm-batch, over the same folder:
#
#   batch_test.sh WINDOWS_BATCH LINUX_BATCH REPOSITORY
#
# Both judge a folder of submissions (valid, failing, CR LF line ends, empty, a non-ASCII file
# name) with the same arguments from the same working folder. The table on standard output, the
# CSV and the JSON must be the same bytes; each report must be the Linux one with its line ends
# written CR LF (reports are the evaluator's text).
set -euo pipefail
declare -A program=([windows]=$1 [linux]=$2)
root=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/contest" && cd "$tmp/contest"
cp "$root/examples/input.txt" input.txt
mkdir 'oddaje čšž'
cp "$root/examples/submission.txt" 'oddaje čšž/a-valid.txt'
cp "$root/examples/failing-submission.txt" 'oddaje čšž/b-failing.txt'
perl -pe 's/\n/\r\n/' "$root/examples/submission.txt" >'oddaje čšž/c-crlf.txt'
: >'oddaje čšž/d-empty.txt'
cp "$root/examples/submission.txt" 'oddaje čšž/e-rešitev-Računalništvo.txt'

# Each side in its own copy of the folder, so that the paths the tables name are the same.
fail=0
for side in linux windows; do
  cp -r "$tmp/contest" "$tmp/$side"
  cd "$tmp/$side"
  "${program[$side]}" input.txt 'oddaje čšž' --jobs 2 >table.txt 2>stderr.txt ||
    { echo "$side: table run failed"; cat stderr.txt; fail=1; }
  "${program[$side]}" input.txt 'oddaje čšž' --jobs 2 --csv table.csv --json table.json \
    --reports reports 2>>stderr.txt || { echo "$side: file run failed"; cat stderr.txt; fail=1; }
done
cd "$tmp"

for f in table.txt table.csv table.json stderr.txt; do
  if ! cmp -s "linux/$f" "windows/$f"; then
    echo "--- $f differs (Linux, then Windows):"
    od -c "linux/$f" | head -20
    echo "---"
    od -c "windows/$f" | head -20
    fail=1
  fi
done
count=0
for report in linux/reports/*; do
  name=$(basename "$report")
  count=$((count + 1))
  if ! perl -pe 's/\n/\r\n/' "$report" | cmp -s - "windows/reports/$name"; then
    echo "--- report $name: the Windows one is not the Linux one with CR LF line ends"
    fail=1
  fi
done
[ "$count" = 5 ] || { echo "expected 5 reports, found $count"; fail=1; }
[ "$(find windows/reports -type f | wc -l)" = 5 ] || { echo "the Windows batch wrote other reports"; fail=1; }
exit $fail
