#!/usr/bin/env bash
# The main job on the bundled example: builds the host and the module, makes the example drawing,
# converts all of its model space into an isometric picture and saves it as a new DXF.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target ozkhost ozkpro_arx make_example

mkdir -p out
build/bin/make_example out/example.dxf
build/bin/ozkhost --no-gui --script examples/convert-example.scr out/example.dxf
echo "Wrote out/example-iso.dxf"
