#!/usr/bin/env bash
# Installs the run set of packages (scripts/deps.sh), builds what changed of
# what a game needs (the engine, the script host and the C# project of the
# game to run) and runs it in a window: samples/BasicGame unless the
# arguments name another project. With no display it runs the game headless
# for 300 frames instead and writes the last frame to
# build/screenshots/<project>.png.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/configure.sh
marrowvane_install_deps run

# The run set has no GoogleTest, Google Benchmark or pixman: a build folder
# made here has the tests and benchmarks off. One that ./test.sh configured
# keeps them on, so that neither script undoes the other's configuration.
tests=$(sed -n 's/^MARROWVANE_TESTS:BOOL=//p' build/CMakeCache.txt 2>/dev/null || true)
bench=$(sed -n 's/^MARROWVANE_BENCH:BOOL=//p' build/CMakeCache.txt 2>/dev/null || true)
marrowvane_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMARROWVANE_TESTS="${tests:-OFF}" -DMARROWVANE_BENCH="${bench:-OFF}"
cmake --build build -j"$(nproc)" --target marrowvane_exe
# The project the engine will run, as the engine reads the arguments (a bad
# option ends the script here with the engine's own error line).
project=$(build/bin/marrowvane --print-project "$@")
if [ -x scripts/build-csharp.sh ]; then
  scripts/build-csharp.sh --run "$project"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  screenshot=build/screenshots/$(basename "$(realpath -m "$project")").png
  mkdir -p "$(dirname "$screenshot")"
  echo "No display found: running headless for 300 frames."
  build/bin/marrowvane --headless --frames=300 --fixed-dt=0.0166667 --screenshot="$screenshot" "$@"
  echo "Wrote the last frame to $screenshot"
else
  exec build/bin/marrowvane "$@"
fi
