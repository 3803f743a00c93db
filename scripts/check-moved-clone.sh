#!/usr/bin/env bash
# A moved clone: copies the source tree, configures its build folder as
# run.sh does, moves the copy (build folder and all) and configures again
# with the same step (scripts/configure.sh). CMake alone refuses the moved
# build folder; the step must configure it afresh for the new place.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/first"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard | tar -C "$source_dir" --null --ignore-failed-read -T - -cf - 2>/dev/null |
  tar -C "$work/first" -xf -
cd "$work/first"
source scripts/configure.sh
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARROWVANE_BENCH=OFF)
marrowvane_configure build "${options[@]}"

mv "$work/first" "$work/moved"
cd "$work/moved"
marrowvane_configure build "${options[@]}"
home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' build/CMakeCache.txt)
if [ "$home" != "$work/moved" ]; then
  echo "FAILED: the moved build folder is still configured for $home"
  exit 1
fi
echo "OK: the moved clone's build folder was configured afresh"
