#!/usr/bin/env bash
# The Windows package unpacks and runs: makes build-windows/marrowvane-windows-x64.zip
# (scripts/package-windows.sh), unzips it into a new folder, and runs its
# marrowvane.exe there under Wine, headless, as a user would start it from the
# unzipped folder (the .NET root is the test one: scripts/windows-dotnet-root.sh).
# Exit 0 when BasicGame ran to its last frame and wrote its screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/package-windows.sh >/dev/null
source scripts/windows-build.sh
export WINEPREFIX=${WINEPREFIX:-$(realpath "$MARROWVANE_WINDOWS_BUILD")/wineprefix} WINEDEBUG=-all
DOTNET_ROOT=$(winepath -w "$MARROWVANE_WINDOWS_BUILD/dotnet-root")
export DOTNET_ROOT

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$MARROWVANE_WINDOWS_BUILD/marrowvane-windows-x64.zip" "$unpacked"
folder=$unpacked/marrowvane-windows-x64
for file in marrowvane.exe ScriptHost/Marrowvane.ScriptHost.dll samples/BasicGame/project.json \
            samples/BasicGame/bin/Debug/net8.0/BasicGame.dll README.md \
            docs/getting-started.md docs/windows.md; do
  if [ ! -f "$folder/$file" ]; then
    echo "The package lacks $file"; exit 1
  fi
done
if ! (cd "$folder" && wine marrowvane.exe --headless --frames=30 --fixed-dt=0.0166667 --screenshot=last.png) \
    >"$unpacked/run.log" 2>&1; then
  echo "The unpacked engine failed:"; cat "$unpacked/run.log"; exit 1
fi
if ! grep -q "Running project: BasicGame" "$unpacked/run.log" || [ ! -s "$folder/last.png" ]; then
  echo "The unpacked engine did not run BasicGame:"; cat "$unpacked/run.log"; exit 1
fi
echo "The Windows package unpacks and runs BasicGame."
