#!/usr/bin/env bash
# Configures a CMake build folder of this source tree. Sourced by run.sh,
# test.sh and the checks; run from the source root. A build folder that was
# made for another source folder, or moved since (a copied or moved clone),
# is configured afresh instead of being refused by CMake.

marrowvane_configure() {
  local build=$1
  shift
  local cache="$build/CMakeCache.txt"
  if [ -f "$cache" ]; then
    local source_then build_then
    source_then=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
    build_then=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$cache")
    if [ "$(cd "$source_then" 2>/dev/null && pwd -P)" != "$(pwd -P)" ] ||
       [ "$(cd "$build_then" 2>/dev/null && pwd -P)" != "$(cd "$build" && pwd -P)" ]; then
      echo "$build was configured for $source_then: configuring it afresh for $PWD."
      rm -rf "$cache" "$build/CMakeFiles"
    fi
  fi
  cmake -S . -B "$build" "$@" >/dev/null
}
