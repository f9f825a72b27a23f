#!/usr/bin/env bash
# Writes what an organiser uploads to a judge system:
#
#   bash scripts/judge-package.sh OUT_DIR
#
#   OUT_DIR/output_validator/  the output validator for a problem package (DOMjudge, Kattis,
#                              BAPCtools): its C++ sources side by side, no subfolders, and a
#                              `build` script that compiles them into `run` with nothing but c++
#   OUT_DIR/input_validator/   the same for the input validator
#   OUT_DIR/vzm-cms-checker    the CMS checker, linked statically (upload it as `checker`)
#
# DOMjudge zips a validator's folder flattened (zip -r -j) and compiles it on its own judge
# hosts; the sources include each other by their place in the project ("run/fail.h"), so
# `build` first lays out an include folder that maps those names to the files beside it. A
# folder holds exactly the sources its program needs: the program's main, then every header it
# includes and the source file beside each header, followed through all their includes. Two
# needed files of the same name would collide in a flat folder: the script then stops.
#
# Needs bash, sed, sort and c++ (C++20: GCC 11 or newer, or Clang 14 or newer), plus the static
# C and C++ libraries for the CMS checker (Debian: libc6-dev, libstdc++-12-dev).
set -euo pipefail

case "${1:-}" in
  -h | --help) sed -n '2,20p' "$0"; exit 0 ;;
esac
if [ $# -ne 1 ]; then
  echo "usage: bash scripts/judge-package.sh OUT_DIR" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)

# The build script of every flat folder. Arguments are passed on to c++ (the CMS checker is
# built with -static).
IFS= read -r -d '' build_script <<'BUILD' || true
#!/bin/sh
# Builds `run` from the C++ sources in this folder with nothing but c++ (C++20). The sources
# include each other by their place in the project ("run/fail.h") but lie side by side here, so
# the include folder `include` is laid out first: include/run/fail.h is a copy of fail.h.
# Arguments are passed on to c++ (for example -static).
set -e
cd "$(dirname "$0")"
rm -rf include run
# shellcheck disable=SC2013  # include names hold no white space
for name in $(sed -n 's/^#include "\(.*\)"$/\1/p' ./*.cpp ./*.h | sort -u); do
  mkdir -p "include/$(dirname "$name")"
  cp "$(basename "$name")" "include/$name"
done
flags="-std=c++20 -O2 -DNDEBUG"
# GCC's cheap vectoriser cost model, as in the project's Release build, where c++ takes it.
if c++ -fvect-cost-model=cheap -x c++ -fsyntax-only /dev/null >/dev/null 2>&1; then
  flags="$flags -fvect-cost-model=cheap"
fi
# shellcheck disable=SC2086
c++ $flags -iquote include -o run ./*.cpp "$@"
BUILD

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
      for dep in "src/$name" "src/${name%.h}.cpp"; do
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
  printf '%s\n' "$build_script" >"$folder/build"
  chmod +x "$folder/build"
  echo "$folder: $(echo "$files" | wc -l) sources and build"
}

flat tools/judge/vzm_output_validator.cpp "$out/output_validator"
flat tools/judge/vzm_input_validator.cpp "$out/input_validator"

# The CMS checker: built from a flat folder of its own, statically.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
flat tools/judge/vzm_cms_checker.cpp "$scratch/cms_checker" >/dev/null
"$scratch/cms_checker/build" -static
cp "$scratch/cms_checker/run" "$out/vzm-cms-checker"
echo "$out/vzm-cms-checker: static binary"
