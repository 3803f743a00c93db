#!/usr/bin/env bash
# Runs the Windows engine under Wine with the real script host: builds what is
# missing (scripts/windows-build.sh), then runs build-windows/bin/marrowvane.exe
# with the arguments given, on samples/BasicGame unless they name another
# project. Without --headless and with no DISPLAY it starts a virtual X
# server (xvfb-run) for the window. The engine's exit code is this script's.
#
#   scripts/run-windows.sh [engine arguments]
#   scripts/run-windows.sh --headless --fixed-dt=0.0166667 --frames=120 --screenshot=out.png
#
# The script host runs on a .NET root assembled from NuGet with a stand-in
# for dotnet.exe (test support; on Windows the user's own dotnet runs it).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
marrowvane_install_deps run test windows
source scripts/windows-build.sh

headless=""
for argument in "$@"; do
  if [ "$argument" = --headless ]; then
    headless=yes
  fi
done

# The engine first, then the project it will run, as the engine itself reads
# the arguments (--print-project), and that project's C# build.
marrowvane_windows_build
engine=$MARROWVANE_WINDOWS_BUILD/bin/marrowvane.exe
project=$(wine "$engine" --print-project "$@" | tr -d '\r')
if [ "$(realpath -m "$project")" != "$(realpath -m samples/BasicGame)" ]; then
  scripts/build-csharp.sh "$project"
fi
if [ -z "$headless" ]; then
  # A Wine server keeps the display it started with, and lingers a few
  # seconds after its last program: one left by a headless run (no display)
  # or by an earlier Xvfb would refuse the window. Only this prefix's server.
  wineserver -k 2>/dev/null || true
fi
if [ -z "$headless" ] && [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" wine "$engine" "$@"
fi
exec wine "$engine" "$@"
