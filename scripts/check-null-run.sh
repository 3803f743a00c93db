#!/usr/bin/env bash
# The null platform binding end to end: runs samples/Text headless through an
# engine built with -DMARROWVANE_PLATFORM=null, with the real script host, for
# 30 frames, and checks that the run ends with exit code 0 and that its
# screenshot is a PNG of the project's size (640 by 360).
#
# Usage: scripts/check-null-run.sh <engine executable of the null build>
# Exit codes: 0 passed, 1 failed, 77 skipped (no dotnet, so no script host).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
engine=$1

if ! command -v dotnet >/dev/null 2>&1; then
  echo "dotnet not found: the null binding's run was skipped."
  exit 77
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! "$engine" --headless --frames=30 --fixed-dt=0.0166667 --screenshot="$out/shot.png" "$here/../samples/Text"; then
  echo "FAILED: the null build's run of samples/Text did not end with exit code 0"
  exit 1
fi
# The PNG signature, then the IHDR chunk: width and height, 4 bytes each,
# big-endian, at offsets 16 and 20.
size=$(od -An -tu1 -j16 -N8 "$out/shot.png" | tr -s ' ' | sed 's/^ //')
if [ "$(head -c 8 "$out/shot.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ] \
  || [ "$size" != "0 0 2 128 0 0 1 104" ]; then
  echo "FAILED: the null build's screenshot is not a 640 by 360 PNG (IHDR size bytes: $size)"
  exit 1
fi
echo "Null binding: samples/Text ran 30 frames headless; its screenshot is 640 by 360."
