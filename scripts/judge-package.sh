#!/usr/bin/env bash
# Writes what an organiser uploads to a judge system.
#
#   bash scripts/judge-package.sh OUT_DIR
#
#     OUT_DIR/output_validator/   the output validator for a problem package (DOMjudge, Kattis,
#                                 BAPCtools): its C++ sources side by side, no subfolders, a
#                                 `build` script that compiles them into `run` with nothing but
#                                 c++, and run-static, the same built statically, which `build`
#                                 takes instead where it runs (x86-64 Linux)
#     OUT_DIR/input_validator/    the same for the input validator
#     OUT_DIR/output_visualizer/  the same for the output visualizer
#     OUT_DIR/vzm-cms-checker     the CMS checker, linked statically (upload it as `checker`)
#
#   bash scripts/judge-package.sh --format legacy|2023-07|2025-09 [--pass-fail] [--name NAME]
#                                 [--time-limit SECONDS] [--sourcesize-limit KIB]
#                                 [--sample INPUT ANSWER]... [--secret INPUT ANSWER]... OUT_DIR
#
#     OUT_DIR becomes a whole problem package in the layout of that format version, as the tool
#     named in README's table reads it: problem.yaml, data/sample and data/secret (1.in, 1.ans,
#     2.in, ... from the files given; without any, the bundled example as sample 1), a statement
#     to fill in (LaTeX, and HTML for DOMjudge), the validators (and, for 2025-09, the
#     visualizer), and the test-group files: for a scoring problem the ones DOMjudge needs to
#     score (the sum over the secret test cases), for --pass-fail the flags that make the output
#     validator write no score. The problem is scoring by default.
#     When every answer file holds a reference, submissions/accepted/reference.py prints it: it
#     holds each answer compressed (raw LZMA2, then base85). The script runs it on every input,
#     stops unless it prints the answer byte for byte, and sets the time limit to four times its
#     slowest run, rounded up to whole seconds, at least 2 (limits.time_limit in problem.yaml;
#     .timelimit for legacy, which has no key for it). --time-limit sets it instead (without a
#     reference, nothing is set unless it is given). When reference.py is larger than DOMjudge's
#     source-size limit (sourcesize_limit, 256 KiB unless --sourcesize-limit gives the judge's
#     own), the script warns: DOMjudge would refuse it on import. The script stops if an input
#     or an answer that holds a reference fails the output validator's checks, which would be
#     a jury fault at every judging.
#
# DOMjudge zips a validator's folder flattened (zip -r -j) and compiles it on its own judge
# hosts; the sources include each other by their place in the project ("fail/fail.h"), so
# `build` first lays out an include folder that maps those names to the files beside it. A
# folder holds exactly the sources its program needs: the program's main, then every header it
# includes and the source file beside each header, followed through all their includes. Two
# needed files of the same name would collide in a flat folder: the script then stops.
#
# Needs bash, sed, sort, cksum and c++ (C++20: GCC 11 or newer, or Clang 14 or newer), plus the
# static C and C++ libraries for the CMS checker and the output validator's run-static (Debian:
# libc6-dev, libstdc++-12-dev); python3 (3.7 or newer) for a package's reference submission.
set -euo pipefail

usage() {
  echo "usage: bash scripts/judge-package.sh [--format legacy|2023-07|2025-09 [--pass-fail]" \
    "[--name NAME] [--time-limit SECONDS] [--sourcesize-limit KIB] [--sample INPUT ANSWER]..." \
    "[--secret INPUT ANSWER]...]" \
    "OUT_DIR" >&2
  exit 2
}

format='' pass_fail=0 name=terasovje time_limit='' sourcesize_limit=256 out_arg=''
samples=() secrets=()
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help) sed -n '2,46p' "$0"; exit 0 ;;
    --format)
      [ $# -ge 2 ] || usage
      case $2 in legacy | 2023-07 | 2025-09) format=$2 ;; *) echo "judge-package.sh: unknown format '$2'" >&2; usage ;; esac
      shift 2 ;;
    --pass-fail) pass_fail=1; shift ;;
    --name)
      [ $# -ge 2 ] || usage
      [[ $2 =~ ^[a-z0-9][a-z0-9_-]*$ ]] || { echo "judge-package.sh: --name takes lower-case letters, digits, - and _" >&2; usage; }
      name=$2; shift 2 ;;
    --time-limit)
      [ $# -ge 2 ] || usage
      [[ $2 =~ ^[1-9][0-9]{0,4}$ ]] || { echo "judge-package.sh: --time-limit takes whole seconds (1 to 99999)" >&2; usage; }
      time_limit=$2; shift 2 ;;
    --sourcesize-limit)
      [ $# -ge 2 ] || usage
      [[ $2 =~ ^[1-9][0-9]{0,8}$ ]] || { echo "judge-package.sh: --sourcesize-limit takes KiB (a positive whole number)" >&2; usage; }
      sourcesize_limit=$2; shift 2 ;;
    --sample | --secret)
      [ $# -ge 3 ] || usage
      for f in "$2" "$3"; do [ -f "$f" ] || { echo "judge-package.sh: $f: no such file" >&2; exit 2; }; done
      if [ "$1" = --sample ]; then samples+=("$2" "$3"); else secrets+=("$2" "$3"); fi
      shift 3 ;;
    -*) echo "judge-package.sh: unknown option '$1'" >&2; usage ;;
    *) [ -z "$out_arg" ] || usage; out_arg=$1; shift ;;
  esac
done
[ -n "$out_arg" ] || usage
if [ -z "$format" ] && { [ $pass_fail = 1 ] || [ -n "$time_limit" ] || [ ${#samples[@]} -gt 0 ] ||
  [ ${#secrets[@]} -gt 0 ] || [ "$sourcesize_limit" != 256 ]; }; then
  echo "judge-package.sh: --pass-fail, --time-limit, --sourcesize-limit, --sample and --secret" \
    "need --format" >&2
  usage
fi
root=$(cd "$(dirname "$0")/.." && pwd)
# The data files are read relative to where the script was called, before anything moves.
for i in "${!samples[@]}"; do samples[i]=$(realpath "${samples[i]}"); done
for i in "${!secrets[@]}"; do secrets[i]=$(realpath "${secrets[i]}"); done
mkdir -p "$out_arg"
out=$(cd "$out_arg" && pwd)

# The build script of every flat folder. Arguments are passed on to c++ (the CMS checker is
# built with -static).
IFS= read -r -d '' build_script <<'BUILD' || true
#!/bin/sh
# Builds `run` from the C++ sources in this folder with nothing but c++ (C++20). The sources
# include each other by their place in the project ("fail/fail.h") but lie side by side here, so
# the include folder `include` is laid out first: include/fail/fail.h is a copy of fail.h. They
# are compiled as one translation unit (include/all.cpp includes each of them), which takes
# about 8 s of processor time. Arguments are passed on to c++ (for example -static).
#
# A folder may also hold run-static, this program built from these very sources and linked
# statically when the folder was made, and run-static.sum, the checksums of those sources and
# this script. Called without arguments, on a host that runs run-static (x86-64 Linux), with
# nothing changed, the build takes it as `run` instead of compiling: a judge host that gives the
# build little wall time (DOMjudge: 30 s) may be too busy to compile in it. A judge system may
# have dropped the file's execute permission when it zipped the folder again.
set -e
cd "$(dirname "$0")"
rm -rf include run
if [ $# -eq 0 ] && [ -f run-static ] && [ -f run-static.sum ] &&
  [ "$(cksum ./build ./*.cpp ./*.h | LC_ALL=C sort)" = "$(cat run-static.sum)" ]; then
  cp run-static run
  chmod +x run
  if ./run --version >/dev/null 2>&1; then
    exit 0
  fi
  rm -f run
fi
# shellcheck disable=SC2013  # include names hold no white space
for name in $(sed -n 's/^#include "\(.*\)"$/\1/p' ./*.cpp ./*.h | sort -u); do
  mkdir -p "include/$(dirname "$name")"
  cp "$(basename "$name")" "include/$name"
done
for source in ./*.cpp; do
  echo "#include \"../${source#./}\""
done >include/all.cpp
flags="-std=c++20 -O2 -DNDEBUG"
# GCC's cheap vectoriser cost model and loops on 32-byte boundaries, as in the project's Release
# build, where c++ takes them.
if c++ -fvect-cost-model=cheap -falign-loops=32 -x c++ -fsyntax-only /dev/null >/dev/null 2>&1; then
  flags="$flags -fvect-cost-model=cheap -falign-loops=32"
fi
# shellcheck disable=SC2086
c++ $flags -iquote include -o run include/all.cpp "$@"
BUILD

# Headers whose source files differ from processor to processor (CMake picks the step sets of a
# build of the checkout): a package is compiled on a judge host of any processor, so it takes
# the portable step set alone.
declare -A portable_source=(
  [steps/set_tables.h]="src/steps/set_portable.cpp src/steps/choose_portable.cpp")

# needed MAIN: every source file the program whose main is MAIN needs, as paths from the root.
needed() {
  local queue=("$1") seen=() file name
  declare -A listed=(["$1"]=1)
  while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    seen+=("$file")
    # shellcheck disable=SC2013  # include names hold no white space
    for name in $(sed -n 's/^#include "\(.*\)"$/\1/p' "$root/$file"); do
      for dep in "src/$name" "src/${name%.h}.cpp" ${portable_source[$name]:-}; do
        if [ -f "$root/$dep" ] && [ -z "${listed[$dep]+set}" ]; then
          listed[$dep]=1
          queue+=("$dep")
        fi
      done
      [ -f "$root/src/$name" ] || { echo "judge-package.sh: $file includes $name, not in src/" >&2; exit 1; }
    done
  done
  printf '%s\n' "${seen[@]}"
}

# flat MAIN FOLDER [static]: writes the flat folder of the program whose main is MAIN; with
# `static`, also run-static, the program built from it and linked statically, and run-static.sum
# (see the build script).
flat() {
  local main=$1 folder=$2 file base static=${3:-}
  local files
  files=$(needed "$main")
  rm -rf "$folder"
  mkdir -p "$folder"
  declare -A from=()
  for file in $files; do
    base=$(basename "$file")
    if [ -n "${from[$base]+set}" ]; then
      echo "judge-package.sh: $file and ${from[$base]} would both be $base in $folder" >&2
      exit 1
    fi
    from[$base]=$file
    cp "$root/$file" "$folder/$base"
  done
  # The version the programs show, as CMake gives it to a build of the checkout.
  if [ -f "$folder/version.cpp" ]; then
    sed -i -e "s/^#define VZM_VERSION \"unknown\"$/#define VZM_VERSION \"$version\"/" \
      -e "s/^#define VZM_COMMIT \"\"$/#define VZM_COMMIT \"$commit\"/" "$folder/version.cpp"
  fi
  printf '%s\n' "$build_script" >"$folder/build"
  chmod +x "$folder/build"
  if [ -z "$static" ]; then
    echo "$folder: $(echo "$files" | wc -l) sources and build"
    return
  fi
  local build_dir
  build_dir=$(mktemp -d)
  cp "$folder"/* "$build_dir/"
  "$build_dir/build" -static
  cp "$build_dir/run" "$folder/run-static"
  rm -rf "$build_dir"
  (cd "$folder" && cksum ./build ./*.cpp ./*.h | LC_ALL=C sort >run-static.sum)
  echo "$folder: $(echo "$files" | wc -l) sources, build and run-static"
}

version=$(sed -n 's/^project(Vzm38Terasovje VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
commit=$(git -C "$root" rev-parse --short=12 HEAD 2>/dev/null || true)

output_validator=tools/judge/vzm_output_validator.cpp
input_validator=tools/judge/vzm_input_validator.cpp
output_visualizer=tools/view/visualizer_main.cpp

if [ -z "$format" ]; then
  flat $output_validator "$out/output_validator" static
  flat $input_validator "$out/input_validator"
  flat $output_visualizer "$out/output_visualizer"
  # The CMS checker: built from a flat folder of its own, statically.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  flat tools/judge/vzm_cms_checker.cpp "$scratch/cms_checker" >/dev/null
  "$scratch/cms_checker/build" -static
  cp "$scratch/cms_checker/run" "$out/vzm-cms-checker"
  echo "$out/vzm-cms-checker: static binary"
  exit 0
fi

# --- A whole problem package.

if [ ${#samples[@]} -eq 0 ] && [ ${#secrets[@]} -eq 0 ]; then
  samples=("$root/examples/input.txt" "$root/examples/submission.txt")
fi
for folder in data statement problem_statement submissions output_validator output_validators \
  input_validators output_visualizer; do
  rm -rf "${out:?}/$folder"
done
rm -f "$out/problem.yaml" "$out/.timelimit" "$out/problem.html"

# Answers hold a reference unless they are nothing but white space.
all_referenced=1
# data GROUP FILE...: data/GROUP/1.in, 1.ans, ... from pairs of files.
data() {
  local group=$1 n=0
  shift
  mkdir -p "$out/data/$group"
  while [ $# -gt 0 ]; do
    n=$((n + 1))
    cp "$1" "$out/data/$group/$n.in"
    cp "$2" "$out/data/$group/$n.ans"
    if ! LC_ALL=C grep -q '[^[:space:]]' "$2"; then
      all_referenced=0
      # DOMjudge takes it; the tools that check answers as submissions do not.
      if [ "$format" = 2025-09 ]; then
        echo "judge-package.sh: data/$group/$n.ans holds no reference;" \
          "BAPCtools checks every answer as a submission and rejects it (bt validate --answer):" \
          "give one that answers no test case (a contestant number and the task name) instead" >&2
      elif [ "$group" = sample ]; then
        echo "judge-package.sh: data/$group/$n.ans holds no reference; problemtools checks every" \
          "answer as a submission, and on a sample one fails (\"judge answer file got WA\"):" \
          "give one that answers no test case (a contestant number and the task name) instead" >&2
      fi
    fi
    shift 2
  done
}
data sample "${samples[@]}"
if [ ${#secrets[@]} -gt 0 ]; then data secret "${secrets[@]}"; else mkdir -p "$out/data/secret"; fi

# An accepted submission, when every answer holds a reference: reference.py prints the answer of
# whichever input it gets. Each answer is held compressed (raw LZMA2, the smaller of Python's
# default and strongest preset, then base85), under the SHA-256 of its input, and decompressed to
# standard output in pieces of 4 MiB, so the program is a fraction of the answers' size and needs
# little memory beyond it and the dictionary (the answer's size, rounded up to a power of two, at
# most 64 MiB). Of identical inputs, the first one's answer is kept. The script then runs it on
# every input, best of three runs each, stops unless it prints the answer byte for byte, and
# prints the slowest run in seconds.
slowest='' why='set with --time-limit'
IFS= read -r -d '' write_reference <<'PY' || true
import base64, hashlib, lzma, pathlib, subprocess, sys, time

out = pathlib.Path(sys.argv[1])
reference = out / "submissions/accepted/reference.py"
first = {}  # SHA-256 of an input -> its .in file
for in_file in sorted(out.glob("data/*/*.in")):
    first.setdefault(hashlib.sha256(in_file.read_bytes()).hexdigest(), in_file)


def packed(answer):
    """The answer as raw LZMA2 in base85, the smaller of Python's default preset and its
    strongest (neither always wins), with a dictionary no larger than needed; and the dictionary
    size the decompressor needs."""
    dict_size = 4096
    while dict_size < min(len(answer), 64 << 20):
        dict_size *= 2
    smallest = None
    for preset in (6, 9 | lzma.PRESET_EXTREME):
        lzma2 = {"id": lzma.FILTER_LZMA2, "preset": preset, "dict_size": dict_size}
        raw = lzma.compress(answer, format=lzma.FORMAT_RAW, filters=[lzma2])
        if smallest is None or len(raw) < len(smallest):
            smallest = raw
    return base64.b85encode(smallest), dict_size


with open(reference, "w", encoding="ascii") as program:
    program.write(
        "# Prints the jury's reference for the input on standard input (data/*/N.ans). Each answer is\n"
        "# held compressed (raw LZMA2, then base85) under the SHA-256 of its input, with the size of\n"
        "# its dictionary, and is decompressed to standard output in pieces.\n"
        "import base64, hashlib, lzma, sys\n\nANSWERS = {\n")
    for key, in_file in first.items():
        text, dict_size = packed(in_file.with_suffix(".ans").read_bytes())
        program.write(f'    "{key}": ({dict_size}, "{text.decode()}"),\n')
    program.write(
        "}\n\n"
        "dict_size, text = ANSWERS[hashlib.sha256(sys.stdin.buffer.read()).hexdigest()]\n"
        "packed = base64.b85decode(text)\n"
        "unpack = lzma.LZMADecompressor(\n"
        "    lzma.FORMAT_RAW, filters=[{\"id\": lzma.FILTER_LZMA2, \"dict_size\": dict_size}])\n"
        "while not unpack.eof:\n"
        "    piece = unpack.decompress(packed, 1 << 22)\n"
        "    packed = b\"\"\n"
        "    if not piece and unpack.needs_input:\n"
        "        sys.exit(\"reference.py: an answer is cut short\")\n"
        "    sys.stdout.buffer.write(piece)\n")


def sha256_of(stream):
    digest = hashlib.sha256()
    for piece in iter(lambda: stream.read(1 << 20), b""):
        digest.update(piece)
    return digest.hexdigest()


slowest = 0.0
for in_file in first.values():
    with open(in_file.with_suffix(".ans"), "rb") as answer:
        want = sha256_of(answer)
    best = None
    for _ in range(3):
        with open(in_file, "rb") as stdin:
            start = time.perf_counter()
            run = subprocess.Popen([sys.executable, str(reference)], stdin=stdin, stdout=subprocess.PIPE)
            got = sha256_of(run.stdout)
            code = run.wait()
            took = time.perf_counter() - start
        if code != 0 or got != want:
            sys.exit(f"judge-package.sh: reference.py does not print {in_file.with_suffix('.ans')}")
        best = took if best is None else min(best, took)
    slowest = max(slowest, best)
print(f"{slowest:.3f}")
PY
if [ $all_referenced = 1 ]; then
  mkdir -p "$out/submissions/accepted"
  slowest=$(python3 -c "$write_reference" "$out")
  # Four times the slowest run: the tools want twice the slowest accepted run within the limit
  # (problemtools fails a fixed limit below it, BAPCtools warns), and a judge host may be twice
  # as slow as the machine that made the package.
  if [ -z "$time_limit" ]; then
    time_limit=$(awk -v t="$slowest" 'BEGIN { l = int(4 * t); if (l < 4 * t) l++; if (l < 2) l = 2; print l }')
    why="4 x the reference's slowest run ($slowest s), at least 2"
  fi
  # DOMjudge refuses a jury submission larger than its source-size limit on import (and a
  # contestant's): the package stays valid for the other tools, which take limits.code.
  size=$(wc -c <"$out/submissions/accepted/reference.py")
  if [ "$size" -gt $((sourcesize_limit * 1024)) ]; then
    echo "judge-package.sh: warning: submissions/accepted/reference.py is $size bytes, over" \
      "DOMjudge's source-size limit of $((sourcesize_limit * 1024)) bytes ($sourcesize_limit KiB):" \
      "DOMjudge refuses it on import; raise sourcesize_limit in DOMjudge's configuration to at" \
      "least $(((size + 1023) / 1024)) (KiB)" >&2
  fi
fi

# The submissions print their answer: room for the largest one (code in KiB, output in MiB), and
# the time limit (in seconds) where the format has a key for it.
limits='limits:'
if [ -n "$time_limit" ] && [ "$format" != legacy ]; then
  limits+="
  time_limit: $time_limit    # s: $why"
fi
limits+='
  code: 262144    # KiB: a submission embeds its answer; raise above the largest one
  output: 1024    # MiB: the answer is printed'
type=scoring
[ $pass_fail = 1 ] && type=pass-fail
uuid=$(cat /proc/sys/kernel/random/uuid 2>/dev/null || od -An -N16 -tx1 /dev/urandom |
  tr -d ' \n' | sed 's/^\(.\{8\}\)\(.\{4\}\)\(.\{4\}\)\(.\{4\}\)/\1-\2-\3-\4-/')

# scoring_groups FILE: the test-group files of a scoring problem, FILE in data/, data/sample/ and
# data/secret/, with the keys DOMjudge scores by (webapp/src/Service/ImportProblemService.php,
# parseTestCaseGroupMeta): without a group for data/ and one for each folder of test cases, a
# scoring judging never gets a score. The problem's score is the sum of the secret test cases'
# scores (ignore_sample); on_reject: continue judges every secret test case after a rejected one,
# so a wrong answer still scores what it passes. problemtools takes a group's keys from its
# parent and allows ignore_sample at the top only, so sample/ and secret/ name their own
# grader_flags.
scoring_groups() {
  printf '%s\n' "grader_flags: sum ignore_sample" "on_reject: continue" >"$out/data/$1"
  printf '%s\n' "grader_flags: sum" "on_reject: continue" >"$out/data/secret/$1"
  printf '%s\n' "grader_flags: sum" >"$out/data/sample/$1"
}

case $format in
  legacy)
    # problemtools (legacy) and DOMjudge: validator_flags of problem.yaml reach the validator.
    {
      echo "name: Terasovje"
      echo "uuid: $uuid"
      echo "type: $type"
      if [ $pass_fail = 1 ]; then
        echo "validation: custom"
        echo "validator_flags: --pass-fail"
      else
        echo "validation: custom score"
      fi
      echo "$limits"
    } >"$out/problem.yaml"
    # The legacy format has no key for the time limit; DOMjudge reads it from .timelimit, which
    # problemtools allows.
    [ -z "$time_limit" ] || echo "$time_limit" >"$out/.timelimit"
    [ $pass_fail = 1 ] || scoring_groups testdata.yaml
    flat $output_validator "$out/output_validators/$name" static
    validator=$out/output_validators/$name
    flat $input_validator "$out/input_validators/$name"
    mkdir -p "$out/problem_statement"
    statement=$out/problem_statement/problem.en.tex
    html=$out/problem_statement/problem.html
    ;;
  2023-07)
    # problemtools (2023-07-draft): one output validator in output_validator/NAME/; its flags
    # come from output_validator_flags in testdata.yaml, which problemtools takes from the
    # parent group and DOMjudge only from the test case's own group (data/sample, data/secret).
    {
      echo "problem_format_version: 2023-07-draft"
      echo "name: Terasovje"
      echo "uuid: $uuid"
      echo "type: $type"
      echo "$limits"
    } >"$out/problem.yaml"
    if [ $pass_fail = 1 ]; then
      for group in sample secret; do
        echo "output_validator_flags: --pass-fail" >"$out/data/$group/testdata.yaml"
      done
    else
      scoring_groups testdata.yaml
    fi
    flat $output_validator "$out/output_validator/$name" static
    validator=$out/output_validator/$name
    flat $input_validator "$out/input_validators/$name"
    mkdir -p "$out/statement"
    statement=$out/statement/problem.en.tex
    html=$out/problem.html
    ;;
  2025-09)
    # BAPCtools: the output validator and the visualizer directly in their folders; flags come
    # from output_validator_args in data/test_group.yaml.
    {
      echo "problem_format_version: 2025-09"
      echo "name: Terasovje"
      echo "uuid: $uuid"
      echo "type: $type"
      echo "$limits"
    } >"$out/problem.yaml"
    # case_sensitive and space_change_sensitive, which the validator ignores, tell BAPCtools
    # that it need not accept answers with changed white space or case (bt validate).
    # DOMjudge reads the same file for its test groups (a scoring problem's keys go there too),
    # but not output_validator_args.
    args="space_change_sensitive, case_sensitive"
    [ $pass_fail = 1 ] && args="--pass-fail, $args"
    [ $pass_fail = 1 ] || scoring_groups test_group.yaml
    echo "output_validator_args: [$args]" >>"$out/data/test_group.yaml"
    flat $output_validator "$out/output_validator" static
    validator=$out/output_validator
    flat $input_validator "$out/input_validators/$name"
    flat $output_visualizer "$out/output_visualizer"
    mkdir -p "$out/statement"
    statement=$out/statement/problem.en.tex
    html=$out/problem.html
    ;;
esac

# The statement: LaTeX for problemtools and BAPCtools; DOMjudge imports none of it and shows
# problem.pdf, problem.html or problem.txt instead (problem_statement/ or the package's top).
cat >"$html" <<'HTML'
<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><title>Terasovje</title></head>
<body>
<h1>Terasovje</h1>
<p>Fill the space under a landscape of <i>w</i> &times; <i>h</i> columns with boxes of the
allowed sizes. (A statement to write: the task's own text, as in problem.en.tex.)</p>
<h2>Input</h2>
<p>The line <code>Terasovje</code>, the number of test cases <i>T</i>, then per test case an empty
line, its number, <i>w</i> and <i>h</i>, <i>h</i> rows of <i>w</i> heights, the number <i>n</i>
of allowed sizes and <i>n</i> sizes.</p>
<h2>Output</h2>
<p>The submission the evaluator reads: a contestant number, the line <code>Terasovje</code>, then
one entry per test case answered.</p>
</body>
</html>
HTML
cat >"$statement" <<'TEX'
\problemname{Terasovje}

Fill the space under a landscape of $w \times h$ columns with boxes of the allowed sizes.
(A statement to write: the task's own text.)

\section*{Input}
The line \texttt{Terasovje}, the number of test cases $T$, then per test case an empty line, its
number, $w$ and $h$, $h$ rows of $w$ heights, the number $n$ of allowed sizes and $n$ sizes.

\section*{Output}
The submission the evaluator reads: a contestant number, the line \texttt{Terasovje}, then one
entry per test case answered.
TEX

# The jury data as the output validator reads it at every judging: every input must pass the
# evaluator's input checks, and every answer that holds a reference must pass as a submission.
# DOMjudge runs no input validator, and a jury fault (the validator's exit 1) disables the
# validator until the staff enable it again: the script stops here instead.
feedback=$(mktemp -d)
for in_file in "$out"/data/*/*.in; do
  ans_file=${in_file%.in}.ans
  code=0 want=42 submission=$ans_file
  if ! LC_ALL=C grep -q '[^[:space:]]' "$ans_file"; then
    want=43 submission=/dev/null
  fi
  "$validator/run-static" "$in_file" "$ans_file" "$feedback/" <"$submission" >/dev/null 2>&1 || code=$?
  if [ $code != $want ]; then
    echo "judge-package.sh: ${in_file#"$out"/} or its answer fails a check (the output validator" \
      "exits $code): $(head -n 2 "$feedback/judgemessage.txt" 2>/dev/null | tr '\n' ' ')" >&2
    rm -rf "$feedback"
    exit 1
  fi
  rm -rf "${feedback:?}"/*
done
rm -rf "$feedback"

summary="$out: a $type problem package, format $format"
[ -z "$time_limit" ] || summary+=", time limit $time_limit s"
[ -z "$slowest" ] || summary+=" (the reference's slowest run: $slowest s)"
echo "$summary"
