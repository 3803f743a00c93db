#!/usr/bin/env bash
# Formats the engine's C++ files (engine/src, engine/tests, engine/bench,
# engine/fuzz) with clang-format-14 and the tree's .clang-format.
#   scripts/format.sh                 formats every C++ file in place
#   scripts/format.sh --check         changes nothing; fails and names each
#                                     file clang-format-14 would change
#   scripts/format.sh [--check] FILE  only the named files
# The version is fixed: another clang-format version formats some lines
# differently. The ctest test format_check runs `--check` (./test.sh).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"

check=""
if [ "${1:-}" = "--check" ]; then
  check=yes
  shift
fi
if ! command -v clang-format-14 >/dev/null 2>&1; then
  echo "scripts/format.sh: clang-format-14 is not installed (scripts/deps.sh installs it with the test set)" >&2
  exit 1
fi

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(find engine/src engine/tests engine/bench engine/fuzz -type f \
    \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
fi

if [ -z "$check" ]; then
  clang-format-14 -i --style=file "${files[@]}"
  exit 0
fi
# One run over all files; each place it would change is reported as
# "FILE:LINE:COLUMN: error: code should be clang-formatted".
if report=$(clang-format-14 --dry-run --Werror --style=file "${files[@]}" 2>&1); then
  echo "${#files[@]} C++ files formatted as .clang-format says"
  exit 0
fi
mapfile -t unformatted < <(printf '%s\n' "$report" |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | uniq)
if [ ${#unformatted[@]} -eq 0 ]; then
  printf '%s\n' "$report" | head -20
  echo "FAILED: clang-format-14 could not check the C++ files"
  exit 1
fi
printf '%s\n' "${unformatted[@]}"
echo "FAILED: ${#unformatted[@]} of ${#files[@]} C++ files are not formatted as .clang-format says (scripts/format.sh formats them; clang-format-14 --dry-run FILE shows where)"
exit 1
