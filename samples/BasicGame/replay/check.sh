#!/usr/bin/env bash
# BasicGame's automated test: replays a recorded walk headless (down, then
# right to the first coin, then F1 for the colliders) and compares the
# pictures of two of its frames with the committed ones, byte for byte.
# walk.replay was recorded in a window with
#   build/bin/marrowvane --fixed-dt=0.0166667 --record=samples/BasicGame/replay/walk.replay
# After a change that alters what BasicGame draws, write the pictures again
# with this script's engine command and `--screenshot-at=N:samples/BasicGame/replay/walk-N.png`.
#
# Usage: samples/BasicGame/replay/check.sh [engine executable]
#        (default: build/bin/marrowvane of this source tree)
# Exit codes: 0 the pictures match, 1 they differ or the replay failed,
# 77 skipped (no dotnet, so no script host).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
engine=${1:-$here/../../../build/bin/marrowvane}

if ! command -v dotnet >/dev/null 2>&1; then
  echo "dotnet not found: BasicGame's replay test was skipped."
  exit 77
fi

out=$(mktemp -d)
"$engine" --headless --replay="$here/walk.replay" \
  --screenshot-at=240:"$out/walk-240.png" --screenshot-at=356:"$out/walk-356.png" "$here/.."

for shot in walk-240.png walk-356.png; do
  if ! cmp -s "$out/$shot" "$here/$shot"; then
    echo "FAILED: frame ${shot//[^0-9]/} of the replay differs from samples/BasicGame/replay/$shot (the replay's picture: $out/$shot)"
    exit 1
  fi
done
rm -rf "$out"
echo "BasicGame replay: frames 240 and 356 match."
