#!/bin/sh
# Writes the services plan (make_plan.py), converts it and the drawings given into frontal isometry
# twice, with the basic set of kinds and with every kind, and renders each picture in the host's window
# (offscreen, PNGOUT) and with LibreCAD (dxf2pdf, then pdftoppm; rays and construction lines, which
# LibreCAD's fit to the drawing cannot take, are left out of its copy).
# Usage: render.sh BUILD_DIR FOLDER [DRAWING.dxf ...]
set -eu
build=$(cd "$1" && pwd)
out=$2
shift 2
here=$(dirname "$0")
mkdir -p "$out"
/usr/bin/python3 "$here/make_plan.py" "$out"
for drawing in "$@"; do cp "$drawing" "$out/"; done
cd "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for source in *.dxf; do
    case $source in *-basic.dxf|*-all.dxf) continue ;; esac
    name=${source%.dxf}
    for kinds in basic all; do
        picture=$name-$kinds
        env XDG_CONFIG_HOME="$tmp" "$build/bin/ozkpro" "$source" -o "$picture.dxf" --kind 2 --kinds "$kinds" \
            > "$picture.log" 2>&1 || true
        printf 'ZOOM E\nPNGOUT %s-window.png\nQUIT\n' "$picture" > "$tmp/job.scr"
        env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$tmp" HOME="$tmp" \
            timeout 120 "$build/bin/ozkhost" --script "$tmp/job.scr" "$picture.dxf" > "$tmp/window.log" 2>&1
        /usr/bin/python3 -c "
import ezdxf, sys
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
for e in list(msp.query('RAY XLINE')):
    msp.delete_entity(e)
doc.saveas(sys.argv[2])" "$picture.dxf" "$tmp/$picture.dxf"
        env QT_QPA_PLATFORM=offscreen HOME="$tmp" timeout 120 librecad dxf2pdf -a -t "$tmp" "$tmp/$picture.dxf" \
            > /dev/null 2>&1
        pdftoppm -png -r 60 -singlefile "$tmp/$picture.pdf" "$picture-librecad"
    done
done
ls "$out"/*.png
