#!/usr/bin/env bash
# Builds what is missing or changed for running the Windows engine under Wine,
# shared by run-windows.sh, package-windows.sh and the Windows checks; source
# it from the source root, then call marrowvane_windows_build [PROJECT].
#
# Makes, in MARROWVANE_WINDOWS_BUILD (build-windows):
#   bin/marrowvane.exe              the engine, cross-built with mingw-w64
#   bin/ScriptHost/                 the script host published for win-x64 (where the engine looks first)
#   dotnet-root/                    a .NET root for Wine (test support: see scripts/windows-dotnet-root.sh)
#   wineprefix/                     the Wine prefix the engine runs in
# and builds the C# side (BasicGame, and PROJECT's C# project) as on Linux:
# a game's assembly is the same file on both.
# Sets MARROWVANE_WINDOWS_BUILD, WINEPREFIX, WINEDEBUG and DOTNET_ROOT (in
# Windows form) for running bin/marrowvane.exe under wine.

MARROWVANE_WINDOWS_BUILD=${MARROWVANE_WINDOWS_BUILD:-build-windows}

# True when the published script host is older than any of its sources.
marrowvane_windows_script_host_stale() {
  local dll=$MARROWVANE_WINDOWS_BUILD/bin/ScriptHost/Marrowvane.ScriptHost.dll
  [ ! -f "$dll" ] && return 0
  [ -n "$(find engine/csharp/ScriptHost engine/csharp/Marrowvane engine/schema \
            -path '*/bin' -prune -o -path '*/obj' -prune -o -type f -newer "$dll" -print -quit)" ]
}

marrowvane_windows_build() {
  local project=${1:-samples/BasicGame}
  local build=$MARROWVANE_WINDOWS_BUILD
  if [ ! -f "$build/CMakeCache.txt" ]; then
    # The C libraries Debian has no Windows build of, before the first configure.
    scripts/windows-deps.sh "$build/deps" >/dev/null
    cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=engine/cmake/MingwW64Toolchain.cmake \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  nice cmake --build "$build" -j2 --target marrowvane_exe marrowvane_hostfxr_dotnet
  scripts/build-csharp.sh "$project"
  if marrowvane_windows_script_host_stale; then
    scripts/build-csharp-windows.sh "$build/bin/ScriptHost"
  fi
  scripts/windows-dotnet-root.sh "$build/bin/marrowvane_hostfxr_dotnet.exe" "$build/dotnet-root"

  export WINEPREFIX=${WINEPREFIX:-$(realpath "$build")/wineprefix} WINEDEBUG=${WINEDEBUG:--all}
  if [ ! -d "$WINEPREFIX" ]; then
    echo "Making the Wine prefix $WINEPREFIX (once)."
    wineboot --init >/dev/null 2>&1 || true
  fi
  DOTNET_ROOT=$(winepath -w "$build/dotnet-root" 2>/dev/null)
  export DOTNET_ROOT
}
