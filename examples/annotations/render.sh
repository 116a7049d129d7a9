#!/bin/sh
# Draws the annotation examples and renders them twice: in the host's window (offscreen, PNGOUT) and
# with LibreCAD (dxf2pdf, then pdftoppm). Usage: render.sh BUILD_DIR FOLDER
set -eu
build=$1
out=$2
here=$(dirname "$0")
mkdir -p "$out"
/usr/bin/python3 "$here/make_drawings.py" "$out"
cd "$out"

convert_one() {  # source name kind options...
    src=$1; name=$2; kind=$3; shift 3
    "$build/bin/ozkpro" "$src.dxf" -o "$name.dxf" --kind "$kind" --quiet "$@"
}
convert_one part part-iso-upright 0
convert_one part part-iso-plane 0 --texts plane
convert_one part part-dimetry-upright 4
convert_one part part-dimetry-plane 4 --texts plane
convert_one scheme scheme-explode 2
convert_one scheme scheme-symbol 2 --blocks symbol

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for dxf in part-*.dxf scheme-*.dxf; do
    name=${dxf%.dxf}
    printf 'ZOOM E\nPNGOUT %s-window.png\nQUIT\n' "$name" > "$tmp/job.scr"
    env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$tmp" HOME="$tmp" \
        timeout 120 "$build/bin/ozkhost" --script "$tmp/job.scr" "$dxf" > "$tmp/window.log" 2>&1
    env QT_QPA_PLATFORM=offscreen HOME="$tmp" timeout 120 librecad dxf2pdf -a -t "$tmp" "$dxf" \
        > /dev/null 2>&1
    pdftoppm -png -r 60 -singlefile "$tmp/$name.pdf" "$name-librecad"
done
ls "$out"/*.png
