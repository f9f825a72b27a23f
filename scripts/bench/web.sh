#!/usr/bin/env bash
# The browser checker against the native evaluator, on the evaluator's bench shapes.
#
#   bash scripts/bench.sh --suite web [--engine chromium|firefox|webkit] [--smoke] [--runs N]
#                         [--compare-page OTHER_PAGE.html]
#   (runs scripts/bench/web.sh BUILD SCRATCH SMOKE RUNS from the project's root, the engine in
#   VZM_BENCH_ENGINE; default chromium)
#
# Builds the page (scripts/web.sh) and the native evaluator, generates each shape with
# vzm-generate (T as in scripts/bench.sh; 1 or 2 with --smoke), then alternates, RUNS rounds
# (at most 5): the native evaluator once, then the page in the engine (opened as a file, the
# files chosen through its pickers, timed until the row is there) once as it reads files there
# (Chromium: promise integration and a reader worker; Firefox: synchronous reads in the worker;
# WebKit, under xvfb-run: the Asyncify build and the page's own reader) and, in Chromium and
# Firefox, once the other way (?reads=sync, ?reads=suspending), every report checked against
# expected.txt. Prints per shape
# the median seconds of each, the page's throughput as a share of the native one (`ratio`; the
# aims: at least 0.5 in Chromium, 0.33 elsewhere), and the share of the page's worker time spent
# waiting for reads of the Files. Exit code 1 when a report is wrong.
set -euo pipefail
build=$1 scratch=$2 smoke=$3 runs=$4

all_shapes=(flat-unit flat-one row tower random3d)
declare -A full_tests=([flat-unit]=30 [flat-one]=100 [row]=30 [tower]=100 [random3d]=40)
declare -A smoke_tests=([flat-unit]=1 [flat-one]=2 [row]=1 [tower]=2 [random3d]=2)
[ "$runs" -le 5 ] || runs=5
engine=${VZM_BENCH_ENGINE:-chromium}
display=()
[ "$engine" != webkit ] || display=(xvfb-run -a)

bash scripts/web.sh >/dev/null
cmake --build "$build" --target Vzm38Terasovje vzm-generate >/dev/null
browser_tests=tests/browser
bash "$browser_tests/install.sh"

dirs=()
for shape in "${all_shapes[@]}"; do
  if [ "$smoke" = 1 ]; then tests=${smoke_tests[$shape]}; else tests=${full_tests[$shape]}; fi
  dir=$scratch/web/$shape
  rm -rf "$dir"
  "$build/tools/vzm-generate" "$shape" --tests "$tests" "$dir" >/dev/null
  dirs+=("$dir")
done

status=0
"${display[@]}" node "$browser_tests/checker_bench.js" "$engine" build-web/terasovje-checker.html \
  "$build/Vzm38Terasovje" "$runs" "${dirs[@]}" > "$scratch/web/results.jsonl" || status=1
echo "=== the page in $engine against the native evaluator (median of $runs rounds)"
python3 - "$scratch/web/results.jsonl" <<'PY'
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1])]
print(f"{'shape':10} {'MB':>7} {'native_s':>8} {'page_s':>7} {'MB/s':>5} {'ratio':>5} {'waiting':>7}"
      f" {'reads':>10}" + (f"  {'other_s':>7} {'ratio':>5} {'waiting':>7} {'reads':>10}"
                           if lines and "other" in lines[0] else "")
      + (f"  {'cmp_page_s':>10} {'speed-up':>8}" if lines and "compare" in lines[0] else ""))
for r in lines:
    mb = r["bytes"] / 1e6
    ratio = r["native"] / r["page"]
    sync = (f"  {r['other']:7.3f} {r['native'] / r['other']:5.2f} {r['otherReading']:7.0%}"
            f" {r['otherReads']:>10}" if "other" in r else "")
    compare = (f"  {r['compare']:10.3f} {r['compare'] / r['page']:7.2f}x" if "compare" in r
               else "")
    print(f"{r['dir']:10} {mb:7.1f} {r['native']:8.3f} {r['page']:7.3f} {mb / r['page']:5.0f} "
          f"{ratio:5.2f} {r['reading']:7.0%} {r['reads']:>10}{sync}{compare}"
          f"{'' if r['correct'] else '  WRONG REPORT'}")
PY
rm -rf "$scratch/web"
exit $status
