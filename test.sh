#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, a short fuzz run of each
# fuzz target, the null platform binding's build and tests, then the Windows
# build cross-built with mingw-w64 and its tests under Wine
# (scripts/test-windows.sh). Ends with ctest's summary of the
# Windows tests and how long the Windows part took.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/configure.sh
marrowvane_install_deps run test windows

jobs=$(nproc)

if [ -x scripts/build-csharp.sh ]; then
  scripts/build-csharp.sh
fi

# Tests and benchmarks on, explicitly: ./run.sh makes the folder without them.
marrowvane_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARROWVANE_TESTS=ON -DMARROWVANE_BENCH=ON
cmake --build build -j"$jobs"

marrowvane_configure build-asan -DCMAKE_BUILD_TYPE=Debug -DMARROWVANE_SANITIZE=ON -DMARROWVANE_TESTS=ON -DMARROWVANE_BENCH=OFF
cmake --build build-asan -j"$jobs"

./fuzz.sh 20

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
if [ -f engine/tests/lsan.supp ]; then
  export LSAN_OPTIONS="suppressions=$PWD/engine/tests/lsan.supp:print_suppressions=0"
fi
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE no-sanitize
echo "== Tests"
ctest --test-dir build --output-on-failure -j"$jobs"

# The null platform binding (docs/porting.md): the engine without SDL, its
# portable tests and one headless run of samples/Text.
echo "== Null platform binding"
marrowvane_configure build-null -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARROWVANE_PLATFORM=null -DMARROWVANE_TESTS=ON -DMARROWVANE_BENCH=OFF
cmake --build build-null -j"$jobs"
ctest --test-dir build-null --output-on-failure -j"$jobs"

echo "== Windows (cross-built, under Wine)"
scripts/test-windows.sh
