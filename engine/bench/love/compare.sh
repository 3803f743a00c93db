#!/usr/bin/env bash
# The end-to-end moving-sprites scene, side by side: the engine with the real
# .NET script host (engine/csharp/BenchGame, MovingSprites) and LOVE 11
# (engine/bench/love), each in a 1280x720 window of one Xvfb server, frame
# limiter and vsync off. Prints milliseconds per frame for N = 1,000, 10,000
# and 20,000 sprites and the engine/LOVE ratio, then the engine headless.
#
# Per-frame time is taken by the wall clock over a whole run of each program
# at two frame counts: (t(long) - t(short)) / (frames between), which leaves
# start-up (the .NET runtime, LOVE's window) out of it. LOVE draws with OpenGL
# on Mesa's software rasteriser (llvmpipe), as there is no GPU here.
#
# Needs: the engine built (BUILD, default build) and the C# side
# (scripts/build-csharp.sh); installs Debian's `love` and Xvfb if missing.
set -euo pipefail
cd "$(dirname "$0")/../../.."
build=${BUILD:-build}
engine=$build/bin/marrowvane

install_missing() {
  local missing=()
  command -v love >/dev/null || missing+=(love)
  command -v Xvfb >/dev/null || missing+=(xvfb)
  if ((${#missing[@]})); then
    local sudo=""
    [[ $(id -u) == 0 ]] || sudo=sudo
    $sudo apt-get install -y "${missing[@]}" >/dev/null
  fi
}
install_missing

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do
  [[ -S /tmp/.X11-unix/X${display#:} ]] && break
  sleep 0.1
done

cp engine/bench/love/main.lua engine/bench/love/conf.lua engine/csharp/BenchGame/assets/ball.png "$work/"

seconds() { # runs "$@", prints its wall time in seconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$(((end - start) / 1000))e-6"
}

engine_run() { # sprites frames [headless]
  local driver=x11
  [[ -z ${3:-} ]] || driver=offscreen
  MARROWVANE_BENCH_SPRITES=$1 DISPLAY=$display SDL_VIDEODRIVER=$driver \
    "$engine" ${3:+--headless} --frames="$2" engine/csharp/BenchGame
}

love_run() { # sprites frames
  SPRITES=$1 FRAMES=$2 DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 love "$work"
}

per_frame_ms() { # runner sprites extra...
  local runner=$1 sprites=$2 short=30 long
  long=$((sprites >= 10000 ? 150 : 330))
  shift 2
  local a b
  a=$(seconds "$runner" "$sprites" "$short" "$@")
  b=$(seconds "$runner" "$sprites" "$long" "$@")
  python3 -c "print(f'{($b - $a) * 1000 / ($long - $short):.2f}')"
}

printf '%-8s %14s %14s %8s\n' sprites "engine ms" "LOVE ms" ratio
for sprites in 1000 10000 20000; do
  e=$(per_frame_ms engine_run "$sprites")
  l=$(per_frame_ms love_run "$sprites")
  printf '%-8s %14s %14s %8s\n' "$sprites" "$e" "$l" "$(python3 -c "print(f'{$e / $l:.2f}')")"
done
h=$(per_frame_ms engine_run 20000 headless)
echo "engine headless, 20000 sprites: $h ms per frame ($(python3 -c "print(f'{1000 / $h:.0f}')") fps; target 60)"
