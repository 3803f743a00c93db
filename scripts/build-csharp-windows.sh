#!/usr/bin/env bash
# Publishes the .NET script host for 64-bit Windows, framework-dependent (the
# user's own dotnet runs it, as on Linux: `dotnet Marrowvane.ScriptHost.dll
# ...`), into the folder beside the Windows engine where it looks first:
#
#   scripts/build-csharp-windows.sh [OUT]     (OUT: build-windows/bin/ScriptHost)
#
# No apphost: the engine starts the script host through dotnet, so no
# Marrowvane.ScriptHost.exe is made. ReadyToRun: the script host and the game
# API are compiled ahead of time (crossgen2, from NuGet), so that the first
# frames do not wait for the JIT; the first frame must be answered within the
# engine's 500 ms, even under Wine. Without `dotnet` on PATH it says so and
# fails. Incremental through MSBuild.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-windows/bin/ScriptHost}
if ! command -v dotnet >/dev/null 2>&1; then
  echo "dotnet not found: the Windows script host cannot be published." >&2
  exit 1
fi
export MSBUILDDISABLENODEREUSE=1 DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1
echo "== C# publish of the script host for win-x64"
dotnet publish "$root/engine/csharp/ScriptHost/Marrowvane.ScriptHost.csproj" -nologo -v quiet -clp:NoSummary \
  -nodeReuse:false -c Release -r win-x64 --self-contained false -p:UseAppHost=false -p:PublishReadyToRun=true \
  -o "$out"
echo "Windows script host: $out/Marrowvane.ScriptHost.dll"
