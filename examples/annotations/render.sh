#!/bin/sh
# Draws the annotation examples and renders them twice: in the host's window (offscreen, PNGOUT) and
# with LibreCAD (dxf2pdf, then pdftoppm). Usage: render.sh BUILD_DIR FOLDER
set -eu
build=$(cd "$1" && pwd)
out=$2
here=$(dirname "$0")
mkdir -p "$out"
/usr/bin/python3 "$here/make_drawings.py" "$out"
cd "$out"
# Every program runs with a profile of its own, so the user's kept options do not change the pictures.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME="$tmp/config"

convert_one() {  # source name kind texts blocks
    "$build/bin/ozkpro" "$1.dxf" -o "$2.dxf" --kind "$3" --texts "$4" --blocks "$5" --quiet
}
convert_one part part-iso-upright 0 upright explode
convert_one part part-iso-plane 0 plane explode
convert_one part part-dimetry-upright 4 upright explode
convert_one part part-dimetry-plane 4 plane explode
convert_one scheme scheme-explode 2 upright explode
convert_one scheme scheme-symbol 2 upright symbol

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
