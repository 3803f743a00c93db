#!/usr/bin/env bash
# Makes build-windows/marrowvane-windows-x64.zip for Windows users: unzipped
# on a Windows machine with .NET 8 (or later) installed, marrowvane.exe runs
# BasicGame. Builds what is missing first (scripts/windows-build.sh).
#
#   scripts/package-windows.sh [ZIP]
#
# Layout, as the engine looks for things (the script host beside itself, the
# default project samples/BasicGame below the current folder, which is the
# exe's folder when it is started from Explorer):
#   marrowvane-windows-x64/marrowvane.exe
#   marrowvane-windows-x64/ScriptHost/Marrowvane.ScriptHost.dll (and the game API)
#   marrowvane-windows-x64/samples/BasicGame/project.json, assets, sounds, Source,
#                                             bin/Debug/net8.0/BasicGame.dll
#   marrowvane-windows-x64/README.md and docs/ (the pages it links to), LICENSE-DejaVu.txt,
#                          project.schema.json
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
marrowvane_install_deps run test windows
source scripts/windows-build.sh
marrowvane_windows_build samples/BasicGame

build=$MARROWVANE_WINDOWS_BUILD
zip=${1:-$build/marrowvane-windows-x64.zip}
stage=$build/package/marrowvane-windows-x64
rm -rf "$build/package"
mkdir -p "$stage/ScriptHost" "$stage/samples/BasicGame/bin/Debug/net8.0"
cp "$build/bin/marrowvane.exe" "$stage/"
cp -r "$build/bin/ScriptHost/." "$stage/ScriptHost/"
rm -f "$stage"/ScriptHost/*.pdb
game=samples/BasicGame
cp "$game/project.json" "$stage/$game/"
for folder in assets sounds Source; do
  [ -d "$game/$folder" ] && cp -r "$game/$folder" "$stage/$game/"
done
cp "$game"/bin/Debug/net8.0/BasicGame.dll "$stage/$game/bin/Debug/net8.0/"
cp README.md engine/fonts/LICENSE-DejaVu.txt engine/schema/project.schema.json "$stage/"
rm -rf "$stage/docs"
cp -r docs "$stage/"

mkdir -p "$(dirname "$zip")"
rm -f "$zip"
python3 - "$build/package" "$zip" <<'PY'
import os, sys, zipfile
base, target = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
    for folder, _, files in sorted(os.walk(base)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            archive.write(path, os.path.relpath(path, base))
PY
echo "Windows package: $zip ($(du -h "$zip" | cut -f1))"
