#!/usr/bin/env bash
# vzm-batch: its speed against a shell loop of the evaluator binary, its scaling over workers,
# and its memory.
#
#   bash scripts/bench.sh --suite batch [--smoke] [--runs N]
#   (or directly: scripts/bench/batch.sh BUILD SCRATCH SMOKE RUNS, from the project's root)
#
# 1. Loop against batch: an input of 10 test cases of 1,000,000 cells and 100 submissions of one
#    entry each (flat-one: one box per entry, 2 MB; flat-unit: a million unit boxes, 6.9 MB),
#    evaluated by a shell loop that starts Vzm38Terasovje once per file (it re-reads the 20 MB
#    input every time) and by one vzm-batch --reports with the default jobs. Every report of the
#    batch must equal the loop's report for the same file.
# 2. Scaling: 120 mid-sized submissions (one random3d entry each: 200 x 200 x 25 cells, about
#    113,000 boxes, 4.5 MB), --jobs 2 against --jobs 1; timed alongside, what the machine gives
#    a second core meanwhile (a shared machine's other work takes one now and then): a loop of
#    evaluator runs over the files against two such loops over the halves at once.
# 3. Memory: peak RSS (/usr/bin/time -v) of the batch of part 1, and of a batch of 10,000 small
#    files (the bundled example submission).
# Timings alternate the two commands in rounds of 2 runs each (hyperfine), so that the machine's
# drift hits both alike; medians of all runs. With SMOKE=1 the files are small and few (for CI).
# Exit code 1 when a report differs or a row is not OK.
set -euo pipefail
build="$1" scratch="$2" smoke="$3" runs="$4"
cmake --build "$build" --target Vzm38Terasovje vzm-generate vzm-batch >/dev/null
eval_bin="$PWD/$build/Vzm38Terasovje"
gen_bin="$PWD/$build/tools/vzm-generate"
batch_bin="$PWD/$build/tools/batch/vzm-batch"
root="$PWD/$scratch/batch"
rm -rf "$root"
mkdir -p "$root"

if [ "$smoke" = 1 ]; then
  tests=2 files=10 mid_files=8 small_files=300 shapes=(flat-one)
else
  tests=10 files=100 mid_files=120 small_files=10000 shapes=(flat-one flat-unit)
fi
failed=0

# split GENERATED_DIR OUT_DIR COUNT T: COUNT submissions of one entry each, entry k % T + 1 of
# the generated submission (whose T entries have equal line counts).
split() {
  python3 - "$@" <<'PY'
import os, sys
src, out, count, tests = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
lines = open(os.path.join(src, "submission.txt"), "rb").read().splitlines(keepends=True)
header, body = b"".join(lines[:2]), lines[2:]
per = len(body) // tests
entries = [b"".join(body[i * per:(i + 1) * per]) for i in range(tests)]
os.makedirs(out)
for k in range(count):
    with open(os.path.join(out, "s%05d.txt" % k), "wb") as f:
        f.write(header + entries[k % tests])
PY
}

# timed NAME CMD [NAME CMD]...: hyperfine rounds of 2 runs of each command, the order reversed
# every other round; prints the median of each command, in the order given.
timed() {
  local dir i names=() forward=() backward=()
  dir="$(mktemp -d "$root/timing.XXXX")"
  for ((i = 1; i < $#; i += 2)); do
    names+=("${!i}")
    forward+=(-n "${!i}" "${@:i+1:1}")
    backward=(-n "${!i}" "${@:i+1:1}" "${backward[@]}")
  done
  for ((round = 1; round <= (runs + 1) / 2; ++round)); do
    if ((round % 2)); then
      hyperfine -N --runs 2 --style none --export-json "$dir/$round.json" "${forward[@]}"
    else
      hyperfine -N --runs 2 --style none --export-json "$dir/$round.json" "${backward[@]}"
    fi
  done >/dev/null
  python3 - "$dir" "${names[@]}" <<'PY'
import glob, json, statistics, sys
times = {}
for path in glob.glob(sys.argv[1] + "/*.json"):
    for result in json.load(open(path))["results"]:
        times.setdefault(result["command"], []).extend(result["times"])
print(*(statistics.median(times[name]) for name in sys.argv[2:]))
PY
}

peak_rss_mib() {  # COMMAND...: runs it once under /usr/bin/time -v, prints the peak RSS in MiB
  /usr/bin/time -v -o "$root/time.txt" "$@" >/dev/null
  awk -F': ' '/Maximum resident set size/ {printf "%.1f", $2 / 1024}' "$root/time.txt"
}

all_ok() {  # CSV: every row OK
  python3 - "$1" "$2" <<'PY'
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="")))
sys.exit(0 if len(rows) == int(sys.argv[2]) and all(r["verdict"] == "OK" for r in rows) else 1)
PY
}

rows=()
for shape in "${shapes[@]}"; do
  echo "=== loop against batch: $shape, T = $tests, $files submissions"
  dir="$root/$shape"
  "$gen_bin" "$shape" --tests "$tests" "$dir/gen" >/dev/null
  split "$dir/gen" "$dir/subs" "$files" "$tests"
  mv "$dir/gen/input.txt" "$dir/input.txt"
  rm -rf "$dir/gen"
  mkdir -p "$dir/loop" "$dir/reports"
  cat >"$dir/loop.sh" <<EOF
for f in "$dir"/subs/*; do "$eval_bin" eval "$dir/input.txt" "\$f" "$dir/loop/\${f##*/}.report.txt" || exit 1; done
EOF
  sync
  batch_cmd="$batch_bin $dir/input.txt $dir/subs --reports $dir/reports --csv $dir/out.csv"
  rss=$(peak_rss_mib $batch_cmd)
  read -r loop_s batch_s < <(timed loop "bash $dir/loop.sh" batch "$batch_cmd")
  verdict=ok
  for f in "$dir"/subs/*; do
    cmp -s "$dir/loop/${f##*/}.report.txt" "$dir/reports/${f##*/}.report.txt" || verdict=WRONG
  done
  all_ok "$dir/out.csv" "$files" || verdict=WRONG
  [ "$verdict" = ok ] || failed=1
  input_mb=$(awk -v b="$(stat -c %s "$dir/input.txt")" 'BEGIN {printf "%.1f", b / 1e6}')
  rows+=("$(awk -v s="$shape" -v f="$files" -v i="$input_mb" -v l="$loop_s" -v b="$batch_s" \
    -v r="$rss" -v v="$verdict" 'BEGIN {
      printf "%-10s %5d %8s %9.3f %9.3f %7.1fx %5s %9s  %s", s, f, i, l, b, l / b, "5x", r, v }')")
  rm -rf "$dir"
done

echo "=== scaling: $mid_files mid-sized submissions (random3d entries), --jobs 2 against --jobs 1"
dir="$root/scaling"
"$gen_bin" random3d --tests 4 "$dir/gen" >/dev/null
split "$dir/gen" "$dir/subs" "$mid_files" 4
mv "$dir/gen/input.txt" "$dir/input.txt"
rm -rf "$dir/gen"
sync
one="$batch_bin $dir/input.txt $dir/subs --jobs 1 --csv $dir/one.csv"
two="$batch_bin $dir/input.txt $dir/subs --jobs 2 --csv $dir/two.csv"
# What the machine itself gives a second core meanwhile: a loop of evaluator runs over all the
# files, against two such loops over the halves at once.
cat >"$dir/loops.sh" <<EOF
run() { for f in "\$@"; do "$eval_bin" eval "$dir/input.txt" "\$f" "$dir/loop.\${f##*/}" || exit 1; done; }
files=("$dir"/subs/*)
half=\$((\${#files[@]} / 2))
if [ "\$1" = 1 ]; then run "\${files[@]}"; else run "\${files[@]:0:half}" & run "\${files[@]:half}"; wait; fi
EOF
read -r one_s two_s loop1_s loop2_s < <(timed jobs-1 "$one" jobs-2 "$two" \
  loop-1 "bash $dir/loops.sh 1" loop-2 "bash $dir/loops.sh 2")
scaling_verdict=ok
all_ok "$dir/one.csv" "$mid_files" && cmp -s "$dir/one.csv" "$dir/two.csv" || scaling_verdict=WRONG
[ "$scaling_verdict" = ok ] || failed=1
mid_mb=$(du -sm "$dir/subs" | cut -f1)
rm -rf "$dir"

echo "=== memory: $small_files small files"
dir="$root/small"
mkdir -p "$dir/subs"
cp examples/input.txt "$dir/input.txt"
python3 - "$dir/subs" "$small_files" <<'PY'
import os, sys
data = open("examples/submission.txt", "rb").read()
for k in range(int(sys.argv[2])):
    with open(os.path.join(sys.argv[1], "s%05d.txt" % k), "wb") as f:
        f.write(data)
PY
small_start=$(date +%s.%N)
small_rss=$(peak_rss_mib "$batch_bin" "$dir/input.txt" "$dir/subs" --csv "$dir/out.csv")
small_s=$(awk -v a="$small_start" -v b="$(date +%s.%N)" 'BEGIN {printf "%.2f", b - a}')
small_verdict=ok
all_ok "$dir/out.csv" "$small_files" || { small_verdict=WRONG; failed=1; }
rm -rf "$dir"

echo
echo "=== vzm-batch (medians of $runs runs each, alternating; RSS in MiB)"
printf '%-10s %5s %8s %9s %9s %8s %5s %9s  %s\n' shape files input_MB loop_s batch_s ratio aim \
  batch_RSS reports
for row in "${rows[@]}"; do echo "$row"; done
awk -v n="$mid_files" -v m="$mid_mb" -v a="$one_s" -v b="$two_s" -v v="$scaling_verdict" \
  -v c="$loop1_s" -v d="$loop2_s" 'BEGIN {
  printf "scaling: %d submissions (%d MB): --jobs 1 %.3f s, --jobs 2 %.3f s: %.2fx (aim 1.8x)  %s\n",
         n, m, a, b, a / b, v
  printf "  the machine meanwhile: one loop of evaluator runs %.3f s, two loops over the halves" \
         " at once %.3f s: %.2fx\n", c, d, c / d }'
echo "small files: $small_files in ${small_s} s (one run), peak RSS $small_rss MiB  $small_verdict"
exit $failed
