#!/usr/bin/env bash
# The Windows engine draws what the Linux engine draws: BasicGame, run headless
# for 120 fixed steps by both with the real script host (the Windows one under
# Wine, through scripts/run-windows.sh), gives identical screenshots: the same
# pixels and, since both write PNGs with the engine's one writer, the same
# bytes (a golden picture made on Linux passes `cmp` on Windows). Both runs
# record their sound too (--record-audio), and the WAV files must be equal.
#
#   scripts/check-windows-screenshot.sh [OUT_DIR]      (OUT_DIR: build-windows/check)
#
# Builds what is missing on both sides. Exit 0 when the files are equal;
# 1 with a line saying how they differ, or which run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-windows/check}
mkdir -p "$out"
out=$(realpath "$out")
arguments=(--headless --fixed-dt=0.0166667 --frames=120)
rm -f "$out/linux.png" "$out/windows.png" "$out/linux.wav" "$out/windows.wav"

source scripts/configure.sh
marrowvane_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
nice cmake --build build -j2 --target marrowvane_exe >/dev/null
scripts/build-csharp.sh >/dev/null
if ! build/bin/marrowvane "${arguments[@]}" --screenshot="$out/linux.png" --record-audio="$out/linux.wav" >"$out/linux.log" 2>&1; then
  echo "The Linux run failed:"; cat "$out/linux.log"; exit 1
fi

started=$SECONDS
if ! scripts/run-windows.sh "${arguments[@]}" --screenshot="$out/windows.png" --record-audio="$out/windows.wav" >"$out/windows.log" 2>&1; then
  echo "The Windows run failed:"; cat "$out/windows.log"; exit 1
fi
echo "Windows run under Wine: $((SECONDS - started)) s (builds included)"
if ! grep -q "C# script host started" "$out/windows.log"; then
  echo "The Windows run did not start the script host:"; cat "$out/windows.log"; exit 1
fi
if ! scripts/compare-png.py "$out/linux.png" "$out/windows.png"; then
  if grep -q "did not answer" "$out/windows.log"; then
    echo "The Windows script host missed a frame's 500 ms (a machine too loaded?), so its picture is a frame behind:"
    grep "did not answer" "$out/windows.log"
  fi
  exit 1
fi
if ! cmp -s "$out/linux.png" "$out/windows.png"; then
  echo "The pictures have the same pixels but other PNG bytes: $out/linux.png, $out/windows.png"
  exit 1
fi
if ! cmp -s "$out/linux.wav" "$out/windows.wav"; then
  echo "The sound recordings differ: $out/linux.wav, $out/windows.wav"
  exit 1
fi
