#!/usr/bin/python3
"""Pictures of the same drawings side by side: the host's view (a PNG of the extents without a
window), the ezdxf drawing add-on (matplotlib) and LibreCAD's dxf2pdf (rendered with pdftoppm), one
PNG per drawing with the three in a row, labelled, for a person to compare.

Usage: side_by_side.py --build BUILD [--out DIR] DRAWING.dxf..."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 1600, 1200
PANE = (800, 600)


def ours(ozkhost, drawing, png, light):
    script = os.path.join(os.path.dirname(png), "pngout.scr")
    with open(script, "w", encoding="utf-8") as f:
        f.write(f'PNGOUT Background {"Light" if light else "Dark"} "{png}"\n')
    subprocess.run([ozkhost, "--no-gui", "--script", script, drawing], check=True, timeout=300,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def ezdxf_picture(drawing, png):
    subprocess.run(["/usr/bin/python3", "-m", "ezdxf", "draw", "-o", png, "--dpi", "100", drawing], check=True,
                   timeout=600, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def librecad_picture(drawing, png, work):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run(["timeout", "600", "librecad", "dxf2pdf", "-a", "-t", work, drawing], check=True, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pdf = os.path.join(work, os.path.splitext(os.path.basename(drawing))[0] + ".pdf")
    subprocess.run(["pdftoppm", "-png", "-r", "100", "-singlefile", pdf, png[:-4]], check=True, timeout=300)


def pane(path, label):
    canvas = Image.new("RGB", (PANE[0], PANE[1] + 30), "white")
    if os.path.exists(path):
        picture = Image.open(path).convert("RGB")
        picture.thumbnail(PANE)
        canvas.paste(picture, ((PANE[0] - picture.width) // 2, 30 + (PANE[1] - picture.height) // 2))
    ImageDraw.Draw(canvas).text((10, 8), label, fill="black")
    return canvas


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", default="side-by-side")
    parser.add_argument("drawings", nargs="+")
    args = parser.parse_args()
    ozkhost = os.path.join(args.build, "bin", "ozkhost")
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="side-by-side-")
    try:
        for drawing in args.drawings:
            stem = os.path.splitext(os.path.basename(drawing))[0]
            shots = {name: os.path.join(work, f"{stem}-{name}.png") for name in ("dark", "light", "ezdxf", "librecad")}
            ours(ozkhost, drawing, shots["dark"], False)
            ours(ozkhost, drawing, shots["light"], True)
            for name, make in (("ezdxf", lambda: ezdxf_picture(drawing, shots["ezdxf"])),
                               ("librecad", lambda: librecad_picture(drawing, shots["librecad"], work))):
                try:
                    make()
                except (subprocess.SubprocessError, OSError) as e:
                    print(f"{stem}: {name} failed: {e}", file=sys.stderr)
            panes = [pane(shots["dark"], "ozkhost (dark)"), pane(shots["light"], "ozkhost (light)"),
                     pane(shots["ezdxf"], "ezdxf drawing add-on"), pane(shots["librecad"], "LibreCAD dxf2pdf")]
            row = Image.new("RGB", (PANE[0] * 2, (PANE[1] + 30) * 2), "white")
            for i, p in enumerate(panes):
                row.paste(p, ((i % 2) * PANE[0], (i // 2) * (PANE[1] + 30)))
            out = os.path.join(args.out, f"{stem}.png")
            row.save(out)
            print(out)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
