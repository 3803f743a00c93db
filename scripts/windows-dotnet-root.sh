#!/usr/bin/env bash
# Test support for the Windows build under Wine, never shipped: assembles a
# .NET root that runs framework-dependent .NET 8 programs, such as the
# script host, without the real dotnet.exe (NuGet does not serve it).
#
#   scripts/windows-dotnet-root.sh LAUNCHER [DIR]    (DIR: build-windows/dotnet-root)
#
# LAUNCHER is the built stand-in for dotnet.exe (engine/tests/support/
# HostfxrDotnet.cpp, target marrowvane_hostfxr_dotnet). The runtime comes
# from NuGet through `dotnet restore` of a tiny project: the win-x64 runtime
# pack (Microsoft.NETCore.App.Runtime.win-x64, the version the SDK picks for
# net8.0) into DIR/shared/Microsoft.NETCore.App/<version>/, and the Windows
# host resolver (runtime.win-x64.Microsoft.NETCore.DotNetHostResolver, the
# newest 8.0) into DIR/host/fxr/<version>/hostfxr.dll. DIR/dotnet.exe is the
# launcher. A complete DIR is left as it is (the launcher is refreshed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
launcher=${1:?usage: windows-dotnet-root.sh LAUNCHER [DIR]}
dir=${2:-$root/build-windows/dotnet-root}
export DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1 MSBUILDDISABLENODEREUSE=1

if [ ! -f "$launcher" ]; then
  echo "windows-dotnet-root: the dotnet.exe stand-in was not built: $launcher" >&2
  exit 1
fi
mkdir -p "$dir"
cp -f "$launcher" "$dir/dotnet.exe"
if compgen -G "$dir/host/fxr/*/hostfxr.dll" >/dev/null &&
   compgen -G "$dir/shared/Microsoft.NETCore.App/*/System.Private.CoreLib.dll" >/dev/null; then
  exit 0
fi
if ! command -v dotnet >/dev/null 2>&1; then
  echo "windows-dotnet-root: dotnet (the .NET SDK) is needed to restore the Windows runtime" >&2
  exit 1
fi

restore=$dir/.restore
mkdir -p "$restore"
cat > "$restore/DotnetRoot.csproj" <<'XML'
<Project Sdk="Microsoft.NET.Sdk">
  <!-- Only restored, never built: brings the win-x64 runtime pack (as a
       self-contained win-x64 build would) and the Windows host resolver. -->
  <PropertyGroup>
    <TargetFramework>net8.0</TargetFramework>
    <RuntimeIdentifier>win-x64</RuntimeIdentifier>
    <SelfContained>true</SelfContained>
    <UseAppHost>false</UseAppHost>
  </PropertyGroup>
  <ItemGroup>
    <PackageReference Include="runtime.win-x64.Microsoft.NETCore.DotNetHostResolver" Version="8.0.*" />
  </ItemGroup>
</Project>
XML
dotnet restore "$restore/DotnetRoot.csproj" -nologo -v quiet >/dev/null

packages=$(dotnet nuget locals global-packages --list | sed -n 's/^global-packages: //p')
packages=${packages%/}
read -r runtime_version fxr_version < <(python3 - "$restore/obj/project.assets.json" <<'PY'
import json, sys
assets = json.load(open(sys.argv[1]))
runtime = next(d["version"].strip("[]").split(",")[0].strip()
               for framework in assets["project"]["frameworks"].values()
               for d in framework.get("downloadDependencies", [])
               if d["name"].lower() == "microsoft.netcore.app.runtime.win-x64")
fxr = next(name.split("/")[1] for name in assets["libraries"]
           if name.lower().startswith("runtime.win-x64.microsoft.netcore.dotnethostresolver/"))
print(runtime, fxr)
PY
)
pack=$packages/microsoft.netcore.app.runtime.win-x64/$runtime_version/runtimes/win-x64
fxr=$packages/runtime.win-x64.microsoft.netcore.dotnethostresolver/$fxr_version/runtimes/win-x64/native/hostfxr.dll
if [ ! -d "$pack" ] || [ ! -f "$fxr" ]; then
  echo "windows-dotnet-root: the restore did not bring $pack and $fxr" >&2
  exit 1
fi
shared=$dir/shared/Microsoft.NETCore.App/$runtime_version
mkdir -p "$shared" "$dir/host/fxr/$fxr_version"
cp -f "$pack"/lib/net8.0/* "$pack"/native/* "$shared/"
cp -f "$fxr" "$dir/host/fxr/$fxr_version/"
rm -rf "$restore"
echo "Windows .NET root: $dir (runtime $runtime_version, hostfxr $fxr_version)"
