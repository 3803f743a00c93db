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

# The project the engine will run, found as the engine finds it.
project=samples/BasicGame
headless=""
arguments=("$@")
for ((i = 0; i < ${#arguments[@]}; ++i)); do
  if [ "${arguments[i]}" = --project ] && ((i + 1 < ${#arguments[@]})); then
    project=${arguments[++i]}
  elif [ "${arguments[i]}" = --headless ]; then
    headless=yes
  elif [[ ${arguments[i]} != --* ]]; then
    project=${arguments[i]}
  fi
done
if [ "$(basename "$project")" = project.json ]; then
  project=$(dirname "$project")
fi

marrowvane_windows_build "$project"
engine=$MARROWVANE_WINDOWS_BUILD/bin/marrowvane.exe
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
