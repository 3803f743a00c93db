#!/usr/bin/env bash
# The package sets of scripts/deps.sh: each package is in exactly one set
# (run, test, windows), a package missing from the test or windows set does
# not concern the run set, and the build ./run.sh configures (tests and
# benchmarks off) needs none of the test set's libraries: it configures in a
# scratch folder with GoogleTest and Google Benchmark hidden from CMake, and
# looks pixman up nowhere. What that configure found (compilers, make, CMake,
# pkg-config, each library's .pc file, zlib.h) comes from the run set's
# packages or their dependencies.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"
source scripts/deps.sh
source scripts/configure.sh

failed=""
duplicates=$(marrowvane_set_packages run test windows | sort | uniq -d)
if [ -n "$duplicates" ]; then
  echo "FAILED: in more than one set (or twice in one): $(echo $duplicates)"
  failed=yes
fi
for set in run test windows; do
  if [ -z "$(marrowvane_set_packages "$set")" ]; then
    echo "FAILED: the $set set is empty"
    failed=yes
  fi
done
if marrowvane_set_packages tests >/dev/null 2>&1; then
  echo "FAILED: a set name that does not exist was accepted"
  failed=yes
fi
# A package of the test and one of the windows set that no machine has: the
# run set still misses nothing it did not miss before.
run_missing=$(marrowvane_missing_packages run)
MARROWVANE_TEST_PACKAGES+=(marrowvane-absent-test-package)
MARROWVANE_WINDOWS_PACKAGES+=(marrowvane-absent-windows-package)
if [ "$(marrowvane_missing_packages run)" != "$run_missing" ]; then
  echo "FAILED: the run set misses a package of the test or windows set"
  failed=yes
fi
if [[ " $(marrowvane_missing_packages run test windows) " != *" marrowvane-absent-test-package marrowvane-absent-windows-package "* ]]; then
  echo "FAILED: the test and windows sets' missing packages are not reported"
  failed=yes
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! marrowvane_configure "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMARROWVANE_TESTS=OFF -DMARROWVANE_BENCH=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON 2>"$work/configure.log"; then
  cat "$work/configure.log"
  echo "FAILED: the build with tests and benchmarks off does not configure without GoogleTest and Google Benchmark"
  failed=yes
elif grep -qiE '^(PIXMAN|GTest|benchmark)_' "$work/build/CMakeCache.txt"; then
  echo "FAILED: the build with tests and benchmarks off looked up a test library:"
  grep -iE '^(PIXMAN|GTest|benchmark)_' "$work/build/CMakeCache.txt"
  failed=yes
fi

# The Debian package that owns each file the run build was configured with
# (files of no package, e.g. a compiler built by hand, are not judged).
cache="$work/build/CMakeCache.txt"
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
if [ -f "$cache" ]; then
  files=()
  for name in CMAKE_CXX_COMPILER CMAKE_C_COMPILER CMAKE_MAKE_PROGRAM CMAKE_COMMAND PKG_CONFIG_EXECUTABLE; do
    files+=("$(cache_value "$name")")
  done
  files+=("$(cache_value ZLIB_INCLUDE_DIR)/zlib.h")
  for module in $(sed -n 's/^__pkg_config_arguments_[A-Z0-9_]*:INTERNAL=.*;//p' "$cache"); do
    files+=("$(pkg-config --variable=pcfiledir "$module")/$module.pc")
  done
  closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances $(marrowvane_set_packages run) 2>/dev/null | grep -v '^[ <]' | sort -u)
  for file in "${files[@]}"; do
    owner=$(dpkg -S "$(realpath "$file")" 2>/dev/null | head -1 | cut -d: -f1 | cut -d, -f1) || true
    if [ -n "$owner" ] && ! grep -qx "$owner" <<<"$closure"; then
      echo "FAILED: the run build uses $file, of the package $owner, which the run set does not install"
      failed=yes
    fi
  done
fi

[ -z "$failed" ] || exit 1
echo "OK: each package is in one set; the run build configures without the test libraries"
