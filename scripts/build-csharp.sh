#!/usr/bin/env bash
# Builds the C# side: the game API, the .NET script host, samples/BasicGame and
# samples/Text, the benchmark game and the C# tests (engine/csharp/Marrowvane.sln),
# and, without an argument (as ./test.sh calls it), the one-concept games of
# examples/ (examples/Examples.sln); then the game in the project folder given
# as the argument, when it has a project file. With --run first (./run.sh) only
# the script host and that game are built. Incremental: a second run with
# nothing changed only checks. Without `dotnet` on PATH it says so and succeeds,
# so that the native engine still builds and tests.
set -euo pipefail
run_only=""
if [ "${1:-}" = --run ]; then
  run_only=yes
  shift
fi
project=${1:-}
cd "$(dirname "$0")/.."

if ! command -v dotnet >/dev/null 2>&1; then
  echo "dotnet not found: skipping the C# build (script host, BasicGame, C# tests)."
  exit 0
fi

# Build nodes that outlive the build would keep running after it.
export MSBUILDDISABLENODEREUSE=1
export DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1

if [ -n "$run_only" ]; then
  echo "== C# build (script host, game API)"
  dotnet build engine/csharp/ScriptHost/Marrowvane.ScriptHost.csproj -nologo -v quiet -clp:NoSummary -nodeReuse:false
else
  echo "== C# build (script host, game API, BasicGame)"
  dotnet build engine/csharp/Marrowvane.sln -nologo -v quiet -clp:NoSummary -nodeReuse:false
fi
echo "Script host: engine/csharp/ScriptHost/bin/Debug/net8.0/Marrowvane.ScriptHost.dll"
if [ -z "$project" ] && [ -z "$run_only" ]; then
  # For the tests (example_pictures); a run builds only the game it runs.
  echo "== C# build of the examples (examples/Examples.sln)"
  dotnet build examples/Examples.sln -nologo -v quiet -clp:NoSummary -nodeReuse:false
fi

if [ -n "$project" ] && compgen -G "$project/*.csproj" >/dev/null; then
  echo "== C# build of $project"
  dotnet build "$project" -nologo -v quiet -clp:NoSummary -nodeReuse:false
fi
