#!/usr/bin/env bash
# Writes what an organiser uploads to a judge system.
#
#   bash scripts/judge-package.sh OUT_DIR
#
#     OUT_DIR/output_validator/   the output validator for a problem package (DOMjudge, Kattis,
#                                 BAPCtools): its C++ sources side by side, no subfolders, and a
#                                 `build` script that compiles them into `run` with nothing but c++
#     OUT_DIR/input_validator/    the same for the input validator
#     OUT_DIR/output_visualizer/  the same for the output visualizer
#     OUT_DIR/vzm-cms-checker     the CMS checker, linked statically (upload it as `checker`)
#
#   bash scripts/judge-package.sh --format legacy|2023-07|2025-09 [--pass-fail] [--name NAME]
#                                 [--time-limit SECONDS] [--sample INPUT ANSWER]...
#                                 [--secret INPUT ANSWER]... OUT_DIR
#
#     OUT_DIR becomes a whole problem package in the layout of that format version, as the tool
#     named in README's table reads it: problem.yaml, data/sample and data/secret (1.in, 1.ans,
#     2.in, ... from the files given; without any, the bundled example as sample 1), a statement
#     to fill in, the validators (and, for 2025-09, the visualizer), and the flags that make the
#     output validator write no score with --pass-fail. The problem is scoring by default.
#     When every answer file holds a reference, submissions/accepted/reference.py prints it: it
#     holds each answer compressed (Python's lzma, then base64). The script runs it on every
#     input, stops unless it prints the answer byte for byte, and sets the time limit to four
#     times its slowest run, rounded up to whole seconds, at least 2 (limits.time_limit in
#     problem.yaml; .timelimit for legacy, which has no key for it). --time-limit sets it
#     instead (without a reference, nothing is set unless it is given).
#
# DOMjudge zips a validator's folder flattened (zip -r -j) and compiles it on its own judge
# hosts; the sources include each other by their place in the project ("fail/fail.h"), so
# `build` first lays out an include folder that maps those names to the files beside it. A
# folder holds exactly the sources its program needs: the program's main, then every header it
# includes and the source file beside each header, followed through all their includes. Two
# needed files of the same name would collide in a flat folder: the script then stops.
#
# Needs bash, sed, sort and c++ (C++20: GCC 11 or newer, or Clang 14 or newer), plus the static
# C and C++ libraries for the CMS checker (Debian: libc6-dev, libstdc++-12-dev); python3 (3.7 or
# newer) for a package's reference submission.
set -euo pipefail

usage() {
  echo "usage: bash scripts/judge-package.sh [--format legacy|2023-07|2025-09 [--pass-fail]" \
    "[--name NAME] [--time-limit SECONDS] [--sample INPUT ANSWER]... [--secret INPUT ANSWER]...]" \
    "OUT_DIR" >&2
  exit 2
}

format='' pass_fail=0 name=terasovje time_limit='' out_arg=''
samples=() secrets=()
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help) sed -n '2,38p' "$0"; exit 0 ;;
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
  [ ${#secrets[@]} -gt 0 ]; }; then
  echo "judge-package.sh: --pass-fail, --time-limit, --sample and --secret need --format" >&2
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
# are compiled as one translation unit (include/all.cpp includes each of them), which takes a
# few seconds. Arguments are passed on to c++ (for example -static).
set -e
cd "$(dirname "$0")"
rm -rf include run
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

# flat MAIN FOLDER: writes the flat folder of the program whose main is MAIN.
flat() {
  local main=$1 folder=$2 file base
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
  echo "$folder: $(echo "$files" | wc -l) sources and build"
}

version=$(sed -n 's/^project(Vzm38Terasovje VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
commit=$(git -C "$root" rev-parse --short=12 HEAD 2>/dev/null || true)

output_validator=tools/judge/vzm_output_validator.cpp
input_validator=tools/judge/vzm_input_validator.cpp
output_visualizer=tools/view/visualizer_main.cpp

if [ -z "$format" ]; then
  flat $output_validator "$out/output_validator"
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
rm -f "$out/problem.yaml" "$out/.timelimit"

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
      if [ "$format" = 2025-09 ]; then
        echo "judge-package.sh: data/$group/$n.ans holds no reference;" \
          "BAPCtools checks every answer as a submission and rejects it (bt validate --answer):" \
          "give one that answers no test case (a contestant number and the task name) instead" >&2
      fi
    fi
    shift 2
  done
}
data sample "${samples[@]}"
if [ ${#secrets[@]} -gt 0 ]; then data secret "${secrets[@]}"; else mkdir -p "$out/data/secret"; fi

# An accepted submission, when every answer holds a reference: reference.py prints the answer of
# whichever input it gets. Each answer is held compressed (Python's lzma, then base64), under the
# SHA-256 of its input, and decompressed to standard output in pieces of 4 MiB, so the program is
# a fraction of the answers' size and needs little memory beyond it. Of identical inputs, the
# first one's answer is kept. The script then runs it on every input, best of three runs each,
# stops unless it prints the answer byte for byte, and prints the slowest run in seconds.
slowest='' why='set with --time-limit'
IFS= read -r -d '' write_reference <<'PY' || true
import base64, hashlib, lzma, pathlib, subprocess, sys, time

out = pathlib.Path(sys.argv[1])
reference = out / "submissions/accepted/reference.py"
first = {}  # SHA-256 of an input -> its .in file
for in_file in sorted(out.glob("data/*/*.in")):
    first.setdefault(hashlib.sha256(in_file.read_bytes()).hexdigest(), in_file)

with open(reference, "w", encoding="ascii") as program:
    program.write(
        "# Prints the jury's reference for the input on standard input (data/*/N.ans). Each answer is\n"
        "# held compressed (lzma, then base64) under the SHA-256 of its input, and is decompressed to\n"
        "# standard output in pieces.\n"
        "import base64, hashlib, lzma, sys\n\nANSWERS = {\n")
    for key, in_file in first.items():
        packed = base64.b64encode(lzma.compress(in_file.with_suffix(".ans").read_bytes()))
        program.write(f'    "{key}": "{packed.decode()}",\n')
    program.write(
        "}\n\n"
        "packed = base64.b64decode(ANSWERS[hashlib.sha256(sys.stdin.buffer.read()).hexdigest()])\n"
        "unpack = lzma.LZMADecompressor()\n"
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
    flat $output_validator "$out/output_validators/$name"
    flat $input_validator "$out/input_validators/$name"
    mkdir -p "$out/problem_statement"
    statement=$out/problem_statement/problem.en.tex
    ;;
  2023-07)
    # problemtools (2023-07-draft): one output validator in output_validator/NAME/; its flags
    # come from output_validator_flags in testdata.yaml.
    {
      echo "problem_format_version: 2023-07-draft"
      echo "name: Terasovje"
      echo "uuid: $uuid"
      echo "type: $type"
      echo "$limits"
    } >"$out/problem.yaml"
    [ $pass_fail = 1 ] && echo "output_validator_flags: --pass-fail" >"$out/data/testdata.yaml"
    flat $output_validator "$out/output_validator/$name"
    flat $input_validator "$out/input_validators/$name"
    mkdir -p "$out/statement"
    statement=$out/statement/problem.en.tex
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
    args="space_change_sensitive, case_sensitive"
    [ $pass_fail = 1 ] && args="--pass-fail, $args"
    echo "output_validator_args: [$args]" >"$out/data/test_group.yaml"
    flat $output_validator "$out/output_validator"
    flat $input_validator "$out/input_validators/$name"
    flat $output_visualizer "$out/output_visualizer"
    mkdir -p "$out/statement"
    statement=$out/statement/problem.en.tex
    ;;
esac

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

summary="$out: a $type problem package, format $format"
[ -z "$time_limit" ] || summary+=", time limit $time_limit s"
[ -z "$slowest" ] || summary+=" (the reference's slowest run: $slowest s)"
echo "$summary"
