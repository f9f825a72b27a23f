#!/usr/bin/env bash
# What the judge adapters cost over the evaluator, on the evaluator's bench shapes.
#
#   bash scripts/bench.sh --suite adapters [--smoke] [--runs N]
#   (runs scripts/bench/adapters.sh BUILD SCRATCH SMOKE RUNS from the project's root)
#
# For each shape, vzm-generate writes the files (T as in scripts/bench.sh), then every round
# runs each of these once, in an order that turns from round to round (the machine's drift hits
# all alike), files in the page cache:
#   evaluator         Vzm38Terasovje eval input.txt submission.txt report.txt
#   output validator  vzm-output-validator input.txt empty feedback/ < submission.txt
#   CMS checker       vzm-cms-checker input.txt empty submission.txt
#   evaluator, input  Vzm38Terasovje eval input.txt empty report.txt (reads the input, then
#                     fails at once on the empty submission)
#   input validator   vzm-input-validator < input.txt
# The answer file is empty (no reference): a reference submission is one more evaluation, of the
# reference, by design. Prints the median wall time of each and the ratio of each adapter to the
# evaluator (the aim: at most 1.05). Every result is checked once: the evaluator's report against
# expected.txt, the output validator's exit code 42 and judge message (the same report), the
# CMS checker's outcome 1.0, the input validator's 42. Exit code 1 when a result is wrong.
set -euo pipefail
build=$1 scratch=$2 smoke=$3 runs=$4

all_shapes=(flat-unit flat-one row tower random3d)
declare -A full_tests=([flat-unit]=30 [flat-one]=100 [row]=30 [tower]=100 [random3d]=40)
declare -A smoke_tests=([flat-unit]=1 [flat-one]=2 [row]=1 [tower]=2 [random3d]=2)

cmake --build "$build" --target Vzm38Terasovje vzm-generate vzm-output-validator \
  vzm-input-validator vzm-cms-checker >/dev/null
bin=$PWD/$build
tools=$bin/tools/judge

failed=0
rows=()
for shape in "${all_shapes[@]}"; do
  if [ "$smoke" = 1 ]; then tests=${smoke_tests[$shape]}; else tests=${full_tests[$shape]}; fi
  dir=$scratch/adapters/$shape
  rm -rf "$dir"
  mkdir -p "$dir/feedback"
  echo "=== $shape: T = $tests"
  "$bin/tools/vzm-generate" "$shape" --tests "$tests" "$dir"
  : >"$dir/empty.txt"
  sync
  bytes=$(($(stat -c %s "$dir/input.txt") + $(stat -c %s "$dir/submission.txt")))
  row=$(python3 - "$dir" "$bin/Vzm38Terasovje" "$tools" "$runs" "$shape" "$tests" "$bytes" <<'PY'
import os, statistics, subprocess, sys, time

folder, evaluator, tools, runs, shape, tests, size = sys.argv[1:]
runs = int(runs)
def path(name):
    return os.path.join(folder, name)
commands = {
    "evaluator": ([evaluator, "eval", path("input.txt"), path("submission.txt"), path("report.txt")], None),
    "output-validator": ([tools + "/vzm-output-validator", path("input.txt"), path("empty.txt"),
                          path("feedback") + "/"], path("submission.txt")),
    "cms-checker": ([tools + "/vzm-cms-checker", path("input.txt"), path("empty.txt"),
                     path("submission.txt")], None),
    "evaluator-input": ([evaluator, "eval", path("input.txt"), path("empty.txt"),
                         path("report-input.txt")], None),
    "input-validator": ([tools + "/vzm-input-validator"], path("input.txt")),
}

def run(name):
    argv, stdin = commands[name]
    with open(stdin or os.devnull, "rb") as source, open(path(name + ".out"), "wb") as out:
        start = time.perf_counter()
        code = subprocess.call(argv, stdin=source, stdout=out, stderr=subprocess.DEVNULL)
        return time.perf_counter() - start, code

def read(name):
    with open(path(name), "rb") as f:
        return f.read()

# One checked run of each, which also warms the page cache.
codes = {name: run(name)[1] for name in commands}
expected = read("expected.txt")
wrong = []
if codes["evaluator"] != 0 or read("report.txt") != expected:
    wrong.append("evaluator")
if codes["output-validator"] != 42 or read("feedback/judgemessage.txt") != expected \
        or read("feedback/score.txt") != b"1.0":
    wrong.append("output-validator")
if codes["cms-checker"] != 0 or read("cms-checker.out") != b"1.0\n":
    wrong.append("cms-checker")
if codes["input-validator"] != 42:
    wrong.append("input-validator")
if not read("report-input.txt").startswith(b"Napaka [Vzm38Terasovje:249]"):
    wrong.append("evaluator-input")

times = {name: [] for name in commands}
names = list(commands)
for round_ in range(runs):
    shift = round_ % len(names)
    for name in names[shift:] + names[:shift]:
        times[name].append(run(name)[0])
median = {name: statistics.median(t) for name, t in times.items()}
ratio = lambda a, b: median[a] / median[b]
print("%-10s %4s %11s %8.3f %8.3f %6.3f %8.3f %6.3f %8.3f %8.3f %6.3f  %s" % (
    shape, tests, size, median["evaluator"], median["output-validator"],
    ratio("output-validator", "evaluator"), median["cms-checker"],
    ratio("cms-checker", "evaluator"), median["evaluator-input"], median["input-validator"],
    ratio("input-validator", "evaluator-input"),
    "ok" if not wrong else "WRONG: " + " ".join(wrong)))
PY
)
  rows+=("$row")
  case $row in *WRONG*) failed=1 ;; esac
  rm -rf "$dir"
done

echo
echo "=== judge adapters against the evaluator (median of $runs runs each, seconds; aim: ratio <= 1.05)"
printf '%-10s %4s %11s %8s %8s %6s %8s %6s %8s %8s %6s  %s\n' shape T bytes eval out-val ratio \
  cms ratio eval-in in-val ratio result
for row in "${rows[@]}"; do echo "$row"; done
exit $failed
