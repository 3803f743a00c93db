#!/usr/bin/env bash
# The path a new user takes, end to end: installs the engine from a build
# folder into a temporary prefix, installs the new-game template, makes a game
# in another temporary folder, builds it, runs it headless from a third folder
# and compares the screenshot with the expected one. Usage:
#   scripts/check-install.sh BUILD_DIR
# The dotnet templates and NuGet packages go into the temporary folder too;
# NuGet falls back to the user's package folder for what it already holds.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with blanks"
mkdir -p "$work/elsewhere"

export MSBUILDDISABLENODEREUSE=1 DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1
export DOTNET_CLI_HOME="$work/home" NUGET_PACKAGES="$work/nuget"
export NUGET_FALLBACK_PACKAGES="${NUGET_PACKAGES_FALLBACK:-$HOME/.nuget/packages}"

echo "== cmake --install into $prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
echo "== dotnet new marrowvane-game"
dotnet new install "$prefix/share/marrowvane/templates" >/dev/null
dotnet new marrowvane-game -n MyGame -o "$work/games/MyGame" >/dev/null
echo "== dotnet build"
dotnet build "$work/games/MyGame" -nologo -v quiet -clp:NoSummary -nodeReuse:false
grep -q '<PackageReference Include="Marrowvane"' "$work/games/MyGame/MyGame.csproj"

echo "== the installed engine, from another folder"
cd "$work/elsewhere"
output=$("$prefix/bin/marrowvane" --headless --frames=30 --fixed-dt=0.0166667 --screenshot=MyGame.png ../games/MyGame)
echo "$output"
expected="[Info] C# script host started.
[Info] Arrow keys move, Space says where you are.
[Info] Running project: MyGame"
if [ "$output" != "$expected" ]; then
  echo "FAILED: the run printed something else than expected (a warning about the template's project.json?)"
  exit 1
fi
expected_png=engine/tests/app/data/TemplateGame.png
if ! cmp -s MyGame.png "$source_dir/$expected_png"; then
  cp MyGame.png "$build/TemplateGame.png"
  echo "FAILED: the screenshot differs from $expected_png (written to $build/TemplateGame.png)"
  exit 1
fi
echo "OK: the installed engine ran a game made from the template, from another folder"
