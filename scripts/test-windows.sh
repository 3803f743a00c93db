#!/usr/bin/env bash
# Cross-builds the engine and its tests for Windows (mingw-w64) and runs them
# under Wine: every portable test and the Windows bindings' own. Called by
# test.sh after the Linux tests; runs on its own too:
#
#   scripts/test-windows.sh [ctest arguments, e.g. -R core]
#
# Builds the libraries Debian ships no Windows build of first
# (scripts/windows-deps.sh), then build-windows with
# engine/cmake/MingwW64Toolchain.cmake. The tests run in a Wine prefix of
# their own, build-windows/wineprefix (made once, 5-15 s), whose Wine server
# stays up for the whole run, on an Xvfb display this script starts, so that
# no window ever reaches the user's screen. Prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
source scripts/configure.sh

for tool in wine wineboot wineserver Xvfb; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "test-windows: $tool not found; scripts/deps.sh installs it (as root)." >&2
    exit 1
  fi
done

jobs=${MARROWVANE_JOBS:-$(nproc)}
build=build-windows

echo "== Windows: cross-built libraries (FreeType, libogg, libvorbis, mpg123)"
scripts/windows-deps.sh "$build/deps"

echo "== Windows: engine and tests (mingw-w64)"
# The toolchain counts only when the folder is configured the first time.
marrowvane_configure "$build" --no-warn-unused-cli \
  -DCMAKE_TOOLCHAIN_FILE=engine/cmake/MingwW64Toolchain.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$jobs"

# A display of our own: Xvfb picks a free number and writes it to a file.
xvfb_pid=""
wine_started=""
stop() {
  if [ -n "$wine_started" ]; then
    wineserver -k 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -f "${display_file:-}"
}
trap stop EXIT
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "test-windows: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$display_file" ] || { echo "test-windows: Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")"

export WINEPREFIX=$PWD/$build/wineprefix WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== Windows: making the Wine prefix $WINEPREFIX (once)"
  # No Wine Mono or Gecko: nothing here needs them, and their installers
  # would ask on the display.
  WINEDLLOVERRIDES="mscoree=;mshtml=" wineboot -i >/dev/null 2>&1
fi
# One Wine server for every test process, instead of one starting with each
# (-p fails when one is up already: then that one serves).
wineserver -p 2>/dev/null || true
wine_started=yes
# Wine's own background processes (services.exe, winedevice.exe, ...) start
# with the first program and live as long as the server. Started here, with
# their output nowhere, so that they do not hold a test's output pipe open
# (CTest would wait for it to close until the test's time-out).
wine cmd.exe /c exit >/dev/null 2>&1 </dev/null || true

echo "== Windows: tests under Wine"
status=0
ctest --test-dir "$build" --output-on-failure -j"$jobs" "$@" || status=$?

# BasicGame end to end with the real script host, and the package: on a
# whole run (no ctest arguments) where the .NET SDK is there.
if [ $# -eq 0 ] && command -v dotnet >/dev/null 2>&1; then
  echo "== Windows: BasicGame end to end and the package"
  scripts/check-windows-end-to-end.sh || status=1
fi
echo "Windows part: $(( $(date +%s) - started )) s"
exit "$status"
