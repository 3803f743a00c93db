#!/usr/bin/env bash
# Starts a new example from examples/_template: examples/<topic>/ with its
# project named <Name> (e.g. scripts/new-example.sh camera-zoom CameraZoom), and
# adds it to examples/Examples.sln. Then write its Main.cs, add its row to
# examples/pictures.txt, run scripts/example-pictures.sh --make and add its
# section to docs/examples.md.
set -euo pipefail
cd "$(dirname "$0")/../examples"
topic=${1:?usage: scripts/new-example.sh <topic> <Name>}
name=${2:?usage: scripts/new-example.sh <topic> <Name>}
if [ -e "$topic/project.json" ]; then
  echo "examples/$topic exists already."
  exit 1
fi
mkdir -p "$topic"
sed "s/Example/$name/g" _template/project.json > "$topic/project.json"
sed "s/^namespace Example;/namespace $name;/" _template/Main.cs > "$topic/Main.cs"
cp _template/Example.csproj "$topic/$name.csproj"
dotnet sln Examples.sln add "$topic/$name.csproj" >/dev/null
echo "examples/$topic: write its Main.cs."
