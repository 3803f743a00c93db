#!/usr/bin/env bash
# The examples' pictures: runs each example of examples/pictures.txt headless at
# a fixed time step with the engine arguments its row gives (a frame count, or a
# replay of typed keys or mouse moves), takes the picture of its last frame and
# compares it with docs/examples/<topic>.png byte for byte. Also checks that
# every examples/<topic>/ has a row, a Main.cs of at most 100 lines and its
# section in docs/examples.md. With --make it writes the pictures instead (after
# a change that alters what an example draws; look at each before committing).
#
# Usage: scripts/example-pictures.sh [--make] [engine executable]
#        (default: build/bin/marrowvane of this source tree; the examples are
#        built by scripts/build-csharp.sh)
# Exit codes: 0 all match, 1 a picture differs or a run or check failed,
# 77 skipped (no dotnet, so no script host).
set -euo pipefail
cd "$(dirname "$0")/.."
make=0
if [ "${1:-}" = "--make" ]; then
  make=1
  shift
fi
engine=${1:-build/bin/marrowvane}

failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

# The rows: "<topic> <engine arguments>"; # starts a comment.
declare -A row
while read -r topic arguments; do
  [ -z "$topic" ] || [ "${topic:0:1}" = "#" ] && continue
  row[$topic]=$arguments
done < examples/pictures.txt

for folder in examples/*/; do
  topic=$(basename "$folder")
  [ "${topic:0:1}" = "_" ] && continue
  [ -n "${row[$topic]+set}" ] || fail "examples/$topic has no row in examples/pictures.txt"
  lines=$(wc -l < "$folder/Main.cs")
  [ "$lines" -le 100 ] || fail "examples/$topic/Main.cs has $lines lines; an example keeps to 100"
  grep -q "(examples/$topic.png)" docs/examples.md || fail "docs/examples.md does not show examples/$topic.png"
done

if ! command -v dotnet >/dev/null 2>&1; then
  echo "dotnet not found: the examples' pictures were not taken."
  exit $((failed ? 1 : 77))
fi

if ! compgen -G "examples/*/bin/Debug/net8.0/*.dll" >/dev/null; then
  echo "FAILED: the examples are not built: build them with scripts/build-csharp.sh"
  exit 1
fi

out=$(mktemp -d)
for topic in $(printf '%s\n' "${!row[@]}" | sort); do
  shot=$out/$topic.png
  step=--fixed-dt=0.0166667 # a replay brings its own time steps
  [[ "${row[$topic]}" == *--replay=* ]] && step=
  # shellcheck disable=SC2086 # the row's arguments are words
  if ! "$engine" --headless $step ${row[$topic]} --screenshot="$shot" "examples/$topic" \
      >"$out/$topic.log" 2>&1; then
    fail "examples/$topic did not run (its output: $out/$topic.log)"
  elif [ "$make" = 1 ]; then
    mkdir -p docs/examples
    cp "$shot" "docs/examples/$topic.png"
    echo "wrote docs/examples/$topic.png"
  elif ! cmp -s "$shot" "docs/examples/$topic.png"; then
    fail "examples/$topic draws other than docs/examples/$topic.png (its picture: $shot)"
  fi
done
if [ "$failed" = 0 ]; then
  rm -rf "$out"
  echo "Examples: ${#row[@]} pictures $([ "$make" = 1 ] && echo written || echo match)."
fi
exit "$failed"
