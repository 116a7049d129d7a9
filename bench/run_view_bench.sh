#!/usr/bin/env bash
# The window's drawing speed on generated drawings of 10^5 and 10^6 mixed entities (a dashed layer,
# lineweights shown, wide polylines): the view's own
# figures (scene, full redraw, zoom step), then the whole program beside LibreCAD, pair by pair in one
# run: ozkhost with its window (offscreen) opening the drawing, drawing it at its extents, zooming one
# step and drawing again, each view written as PNG; LibreCAD opening it and rendering it to PDF.
# Usage: bench/run_view_bench.sh [BUILD_DIR] [COUNTS...]   (needs farm-bench on PATH)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
counts=("${@:-100000 1000000}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"
"$build/bin/view_bench" --hatch
for n in ${counts[@]}; do
  "$build/bin/make_bench_drawing" "$n" "$work/in-$n.dxf" --look > /dev/null
  printf '%8s: ' "$n"
  "$build/bin/view_bench" "$work/in-$n.dxf"
  printf 'PNGOUT %s\nZOOM S 1.25x\nPNGOUT %s\nQUIT\n' "$work/extents-$n.png" "$work/zoomed-$n.png" > "$work/view-$n.scr"
  mkdir -p "$work/pdf-$n"
  farm-bench -n 3 --warmup 1 --timeout 1800 \
    --vs "timeout 900 librecad dxf2pdf -a -t $work/pdf-$n $work/in-$n.dxf" \
    -- "$build/bin/ozkhost" --script "$work/view-$n.scr" "$work/in-$n.dxf"
done
