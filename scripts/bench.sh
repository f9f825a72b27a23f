#!/usr/bin/env bash
# Measures the evaluator's speed and memory on generated stress files.
#
#   bash scripts/bench.sh [--smoke] [--runs N] [--micro | --micro-only] [--keep] [--steps NAME]
#                         [--compare BIN | --compare-steps NAME] [SHAPE...]
#
# Builds Release into build-release (with the micro-benchmarks), installs hyperfine and GNU time
# when they are missing, then for each shape (default: all five) generates the files with
# vzm-generate into the scratch folder, runs the evaluator once under /usr/bin/time -v (peak RSS)
# and checks that its report equals expected.txt, then times it with hyperfine (one warm-up run,
# then N runs; the files are in the page cache). Prints a table at the end: tests T, bytes read
# (input + submission), median and fastest wall time, MB/s of the median (10^6 bytes per second),
# peak RSS, and the floor: the median time of one read of the same files with a line-feed scan
# (`wc -l`, timed in the same rounds, alternating with the evaluator), with the evaluator's
# median as a multiple of it (x_floor). Timings on a shared virtual machine vary by tens of
# percent from run to run: compare medians of many runs, and the fastest run as a second opinion.
#
#   --smoke       T = 1 or 2 per shape, 2 timed runs, short micro-benchmarks (for CI)
#   --runs N      timed runs per shape (default 10; 2 with --smoke)
#   --micro       also run the micro-benchmarks (build-release/bench/vzm_bench)
#   --micro-only  run only the micro-benchmarks
#   --keep        keep the generated files (by default each shape's folder is deleted after use)
#   --suite NAME  run the benchmark suite scripts/bench/NAME.sh (repeatable): the tools' own
#                 benchmarks (adapters, view, batch); alone, it skips the evaluator's shapes
#   --all         the evaluator's shapes and every suite in scripts/bench/
#   --engine E    the browser of the web suite: chromium (default), firefox or webkit
#   --compare-page PAGE  the web suite also times another build of the checker page (say, one
#                 built from an earlier commit, copied out of build-web), alternating with this
#                 one in the same browser, its report checked too; adds its median and the
#                 speed-up
#   --compare BIN also time another evaluator binary (say, one built from an earlier commit) on
#                 the same files, its report checked too, in alternating rounds of 2 runs of each,
#                 so that the machine's drift hits both alike; adds its median and the speed-up.
#                 A Windows build (BIN ending in .exe) runs under wine, its report expected with
#                 CR LF line ends; its prefix is the folder's wineprefix (as tests/windows makes
#                 it) unless WINEPREFIX is set. Its times include wine's start (about 0.1 s).
#                 The WebAssembly build's evaluator (BIN ending in .js, as scripts/web.sh makes
#                 build-web/Vzm38Terasovje.js) runs under node; its times include node's start
#                 (node -e 0, about 0.15 s, timed first): the table adds the speed-up without it.
#   --steps NAME  run this build's evaluator under the step set NAME (VZM_STEPS=NAME: portable,
#                 ssse3, avx512, wasm-simd; docs/development.md), not the best its processor has
#   --compare-steps NAME  the other side of the comparison is this build's evaluator under the
#                 step set NAME, as --compare times another binary: `--steps ssse3
#                 --compare-steps portable` gives the speed-up of ssse3 over portable
# Environment: VZM_BENCH_SCRATCH (default scratch/bench), VZM_BENCH_BUILD (default
# build-release; an existing Release build such as build/ is used as it is, the benchmarks
# turned on). Exit code 1 when a report differs from the expected one.
set -euo pipefail
cd "$(dirname "$0")/.."

all_shapes=(flat-unit flat-one row tower random3d)
declare -A full_tests=([flat-unit]=30 [flat-one]=100 [row]=30 [tower]=100 [random3d]=40)
declare -A smoke_tests=([flat-unit]=1 [flat-one]=2 [row]=1 [tower]=2 [random3d]=2)
# Throughput aims in MB/s (input plus submission bytes over wall time).
declare -A target=([flat-unit]=850 [flat-one]=600 [row]=850 [tower]=180 [random3d]=400)

smoke=0 runs="" micro=0 files=1 keep=0 compare="" compare_start=0 shapes=() suites=() all=0
steps="" compare_steps=""
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) smoke=1 ;;
    --runs) runs="$2"; shift ;;
    --micro) micro=1 ;;
    --micro-only) micro=1 files=0 ;;
    --keep) keep=1 ;;
    --compare) compare="$(realpath "$2")"; shift ;;
    --steps) steps="$2"; shift ;;
    --compare-steps) compare_steps="$2"; shift ;;
    --suite)
      [ -f "scripts/bench/$2.sh" ] || { echo "bench.sh: no suite scripts/bench/$2.sh" >&2; exit 2; }
      suites+=("$2"); shift ;;
    --all) all=1 ;;
    --engine) export VZM_BENCH_ENGINE="$2"; shift ;;  # the web suite's browser (scripts/bench/web.sh)
    --compare-page) export VZM_BENCH_COMPARE_PAGE="$(realpath "$2")"; shift ;;
    -h|--help) sed -n '2,47p' "$0"; exit 0 ;;
    -*) echo "bench.sh: unknown option $1" >&2; exit 2 ;;
    *)
      if [ -z "${full_tests[$1]+set}" ]; then
        echo "bench.sh: unknown shape $1 (shapes: ${all_shapes[*]})" >&2
        exit 2
      fi
      shapes+=("$1") ;;
  esac
  shift
done
if [ $all = 1 ]; then
  for suite in scripts/bench/*.sh; do [ -f "$suite" ] && suites+=("$(basename "$suite" .sh)"); done
elif [ ${#suites[@]} -gt 0 ] && [ ${#shapes[@]} -eq 0 ] && [ $micro = 0 ]; then
  files=0
fi
[ ${#shapes[@]} -gt 0 ] || shapes=("${all_shapes[@]}")
[ -n "$runs" ] || runs=$([ $smoke = 1 ] && echo 2 || echo 10)

build="${VZM_BENCH_BUILD:-build-release}"
scratch="${VZM_BENCH_SCRATCH:-scratch/bench}"

# Tools: hyperfine and GNU time for the file benchmarks, Google Benchmark for the build.
need=()
command -v hyperfine >/dev/null 2>&1 || need+=(hyperfine)
[ -x /usr/bin/time ] || need+=(time)
dpkg -s libbenchmark-dev >/dev/null 2>&1 || need+=(libbenchmark-dev)
command -v python3 >/dev/null 2>&1 || need+=(python3)
if [ ${#need[@]} -gt 0 ]; then
  echo "=== installing ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  apt-get install -y -q "${need[@]}" >/dev/null
fi

echo "=== build (Release, $build)"
# A new build folder holds what the benchmarks build, no tests; an existing one (CI names the
# tests' Release build, build/, whose programs are the same) keeps its other settings, and only
# the targets below are built.
fresh=()
[ -f "$build/CMakeCache.txt" ] || fresh=(-DVZM_TESTS=OFF)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${fresh[@]}" -DVZM_BENCH=ON >/dev/null
targets=(Vzm38Terasovje vzm-generate)
[ $micro = 1 ] && targets+=(vzm_bench)
cmake --build "$build" --target "${targets[@]}" >/dev/null
eval_bin="$PWD/$build/Vzm38Terasovje"
gen_bin="$PWD/$build/tools/vzm-generate"

# The step sets: this build's evaluator under `env VZM_STEPS=NAME` on each side that names one.
this_prefix=()
compare_prefix=()
for set in "$steps" "$compare_steps"; do
  if [ -n "$set" ] && ! VZM_STEPS=$set "$eval_bin" >/dev/null; then
    echo "bench.sh: no step set $set here" >&2
    exit 2
  fi
done
[ -n "$steps" ] && this_prefix=(env "VZM_STEPS=$steps")
if [ -n "$compare_steps" ]; then
  [ -z "$compare" ] || { echo "bench.sh: --compare and --compare-steps exclude each other" >&2; exit 2; }
  compare=$eval_bin
  compare_prefix=(env "VZM_STEPS=$compare_steps")
fi

rows=()
failed=0
if [[ "$compare" == *.exe ]]; then
  export WINEPREFIX="${WINEPREFIX:-$(dirname "$compare")/wineprefix}" WINEDEBUG=-all
  [ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1
  wineserver -p  # one wine server for every run: each then starts in a tenth of a second
  trap 'wineserver -k 2>/dev/null || true' EXIT
  compare_prefix=(wine)
elif [[ "$compare" == *.js ]]; then
  compare_prefix=(node)
  mkdir -p "$scratch"
  hyperfine -N --warmup 1 --runs 10 --style none --export-json "$scratch/node-start.json" \
    'node -e 0' >/dev/null
  compare_start=$(python3 -c 'import json, statistics, sys
print(statistics.median(json.load(open(sys.argv[1]))["results"][0]["times"]))' \
    "$scratch/node-start.json")
fi
if [ $files = 1 ]; then
  mkdir -p "$scratch"
  for shape in "${shapes[@]}"; do
    if [ $smoke = 1 ]; then tests=${smoke_tests[$shape]}; else tests=${full_tests[$shape]}; fi
    dir="$scratch/$shape"
    rm -rf "$dir"
    echo "=== $shape: T = $tests"
    "$gen_bin" "$shape" --tests "$tests" "$dir"
    # Write the fresh files out first: writeback of hundreds of dirty megabytes during the timed
    # runs would be measured as the evaluator's time.
    sync
    bytes=$(($(stat -c %s "$dir/input.txt") + $(stat -c %s "$dir/submission.txt")))
    cmd=(${this_prefix[@]+"${this_prefix[@]}"} "$eval_bin" eval "$dir/input.txt" "$dir/submission.txt"
      "$dir/report.txt")

    /usr/bin/time -v -o "$dir/time.txt" "${cmd[@]}"
    rss_kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$dir/time.txt")
    verdict=ok
    if ! cmp -s "$dir/report.txt" "$dir/expected.txt"; then
      verdict=WRONG
      failed=1
      echo "report differs from the expected one:" >&2
      head -c 600 "$dir/report.txt" >&2
    fi

    # The floor: reading the files once, finding their line ends.
    floor=(-n floor "wc -l $(printf '%q ' "$dir/input.txt" "$dir/submission.txt")")
    # Timing: rounds of 2 runs of the evaluator and of the floor (and, with --compare, of the
    # other binary), the evaluator's place in each round alternating, so that the machine's
    # drift hits all alike.
    this=(-n this "$(printf '%q ' "${cmd[@]}")")
    if [ -z "$compare" ]; then
      second=("${floor[@]}")
      rest=()
    else
      other=(${compare_prefix[@]+"${compare_prefix[@]}"} "$compare" eval "$dir/input.txt"
        "$dir/submission.txt" "$dir/report-compare.txt")
      "${other[@]}"  # its report, and its warm-up
      expected_other=$dir/expected.txt
      if [ "${compare_prefix[*]}" = wine ]; then  # the Windows report: text, CR LF
        perl -pe 's/\n/\r\n/' "$dir/expected.txt" >"$dir/expected-crlf.txt"
        expected_other=$dir/expected-crlf.txt
      fi
      if ! cmp -s "$dir/report-compare.txt" "$expected_other"; then
        verdict="$verdict compare:WRONG"
        failed=1
      fi
      second=(-n compare "$(printf '%q ' "${other[@]}")")
      rest=("${floor[@]}")
    fi
    "${cmd[@]}"  # warm-up
    for ((round = 1; round <= (runs + 1) / 2; ++round)); do
      if ((round % 2)); then pair=("${this[@]}" "${second[@]}"); else pair=("${second[@]}" "${this[@]}"); fi
      hyperfine -N --runs 2 --style none --export-json "$dir/round-$round.json" "${pair[@]}" \
        "${rest[@]}"
    done
    read -r median fastest other_median floor_median < <(python3 - "$scratch/$shape.hyperfine.json" \
      "$dir"/round-*.json <<'PY'
import json, statistics, sys
rounds = [json.load(open(path)) for path in sys.argv[2:]]
json.dump(rounds, open(sys.argv[1], "w"), indent=1)  # every run kept for a closer look
times = {}
for data in rounds:
    for result in data["results"]:
        times.setdefault(result["command"], []).extend(result["times"])
other = statistics.median(times["compare"]) if "compare" in times else "-"
print(statistics.median(times["this"]), min(times["this"]), other,
      statistics.median(times["floor"]))
PY
)
    rows+=("$(awk -v s="$shape" -v t="$tests" -v b="$bytes" -v m="$median" -v f="$fastest" \
      -v o="$other_median" -v k="$rss_kb" -v g="${target[$shape]}" -v v="$verdict" \
      -v z="$compare_start" -v l="$floor_median" 'BEGIN {
        line = sprintf("%-10s %5d %12d %9.3f %7.3f %8.1f %5d %9.1f %7.3f %7.1fx", s, t, b, m, f,
                       b / m / 1e6, g, k / 1024, l, m / l)
        if (o != "-") line = line sprintf(" %9.3f %7.2fx", o, o / m)
        if (o != "-" && z > 0) line = line sprintf(" %8.2fx", (o - z) / m)
        printf "%s  %s", line, v }')")
    [ $keep = 1 ] || rm -rf "$dir"
  done

  echo
  echo "=== evaluator on stress files (median of $runs runs; MB = 10^6 bytes; RSS in MiB)"
  if [ -z "$compare" ]; then
    printf '%-10s %5s %12s %9s %7s %8s %5s %9s %7s %8s  %s\n' shape T bytes median_s min_s MB/s \
      aim peak_RSS floor_s x_floor report
  else
    echo "(speed-up: the median of ${compare_prefix[*]:+${compare_prefix[*]} }$compare over this build's median${steps:+ under VZM_STEPS=$steps})"
    if [ "$compare_start" != 0 ]; then
      echo "(w/o_start: the same without node's own start, node -e 0: $compare_start s median)"
      printf '%-10s %5s %12s %9s %7s %8s %5s %9s %7s %8s %9s %8s %9s  %s\n' shape T bytes \
        median_s min_s MB/s aim peak_RSS floor_s x_floor cmp_med_s speed-up w/o_start report
    else
      printf '%-10s %5s %12s %9s %7s %8s %5s %9s %7s %8s %9s %8s  %s\n' shape T bytes median_s \
        min_s MB/s aim peak_RSS floor_s x_floor cmp_med_s speed-up report
    fi
  fi
  for row in "${rows[@]}"; do echo "$row"; done
fi

if [ $micro = 1 ]; then
  echo
  echo "=== micro-benchmarks ($build/bench/vzm_bench)"
  min_time=$([ $smoke = 1 ] && echo 0.05 || echo 0.5)
  "$build/bench/vzm_bench" --benchmark_min_time="$min_time"
fi

# The tools' suites: each runs as `scripts/bench/NAME.sh BUILD SCRATCH SMOKE RUNS` from the
# project's root, with BUILD configured (Release, benchmarks on); it builds its own targets,
# prints its table and exits non-zero when a result is wrong.
for suite in "${suites[@]}"; do
  echo
  echo "=== suite $suite"
  bash "scripts/bench/$suite.sh" "$build" "$scratch" "$smoke" "$runs" || failed=1
done

exit $failed
