#!/usr/bin/python3
"""A building-services scheme drawn with blocks as symbols, timed as the user runs it: open the
drawing, set the options, `(c:ozkpro 2)` with its zoom, SAVEAS, QUIT in `ozkhost --no-gui --script`;
beside it the same run with the blocks taken apart, and the same symbols placed with ezdxf by the
peer below. The three run in turn on the same generated drawing (N valves on N pipes, each valve a
block of six lines and an attribute), and the ratios are taken run by run.

Usage: bench/symbols_bench.py [--build DIR] [--runs N] [COUNTS...]
       bench/symbols_bench.py --peer INPUT.dxf OUTPUT.dxf
"""
import argparse
import math
import os
import statistics
import sys
import tempfile

import ezdxf
from ezdxf.addons import importer

from timed_process import run

DEGREE = 0.017453292519943295
# Frontal isometry: axis angles of X, Y, Z.
ANGLES = (180.0, 315.0, 90.0)


def project(p):
    ax, ay, az = (a * DEGREE for a in ANGLES)
    x, y, z = p
    return (x * math.cos(ax) + y * math.cos(ay) + z * math.cos(az),
            x * math.sin(ax) + y * math.sin(ay) + z * math.sin(az))


def make_scheme(path, count):
    doc = ezdxf.new("R2000")
    doc.layers.add("VALVES", color=1)
    doc.layers.add("PIPES", color=5)
    valve = doc.blocks.new("VALVE")
    for e in [((-4, -2), (4, 2)), ((-4, 2), (4, -2)), ((-4, -2), (-4, 2)), ((4, -2), (4, 2)), ((0, 0), (0, 4)),
              ((-2, 4), (2, 4))]:
        valve.add_line(*e, dxfattribs={"color": 0})
    valve.add_attdef("NO", (5, 3), dxfattribs={"height": 2.5})
    msp = doc.modelspace()
    side = max(1, int(math.sqrt(count)))
    for i in range(count):
        x, y, z = 30.0 * (i % side), 30.0 * (i // side), 10.0 * (i % 7)
        msp.add_line((x - 10, y, z), (x + 10, y, z), dxfattribs={"layer": "PIPES"})
        ref = msp.add_blockref("VALVE", (x, y, z), dxfattribs={"layer": "VALVES", "rotation": 180})
        ref.add_auto_attribs({"NO": str(i)})
    doc.saveas(path)


def peer(source, target):
    """The symbols placed by hand with ezdxf: the block copied once, each reference at its projected
    point turned along the picture of its X axis, its attributes at their projected points, the pipes
    projected."""
    src = ezdxf.readfile(source)
    out = ezdxf.new(src.dxfversion)
    imp = importer.Importer(src, out)
    imp.import_blocks([b.name for b in src.blocks if not b.name.startswith("*")])
    imp.import_tables("layers")
    imp.finalize()
    msp = out.modelspace()
    for e in src.modelspace():
        if e.dxftype() == "LINE":
            msp.add_line(project(e.dxf.start), project(e.dxf.end), dxfattribs={"layer": e.dxf.layer})
        elif e.dxftype() == "INSERT":
            r = math.radians(e.dxf.rotation)
            ax = project((math.cos(r), math.sin(r), 0.0))
            ref = msp.add_blockref(e.dxf.name, project(e.dxf.insert), dxfattribs={
                "layer": e.dxf.layer, "rotation": math.degrees(math.atan2(ax[1], ax[0])) % 360.0})
            for a in e.attribs:
                ref.add_attrib(a.dxf.tag, a.dxf.text, project(a.dxf.insert), dxfattribs={"height": a.dxf.height})
    out.saveas(target)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--peer", nargs=2, metavar=("INPUT", "OUTPUT"))
    parser.add_argument("counts", type=int, nargs="*", default=[1000, 10000, 100000])
    args = parser.parse_args()
    if args.peer:
        peer(*args.peer)
        return
    host = os.path.join(args.build, "bin", "ozkhost")
    print("| references | symbol: time, peak | explode: time, peak | ezdxf peer: time, peak | explode / symbol | peer / symbol |")
    print("|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as work:
        # A profile of its own, so the user's kept options do not change what is measured.
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
        for count in args.counts:
            source = os.path.join(work, f"scheme-{count}.dxf")
            make_scheme(source, count)
            scripts = {}
            for form in ("symbol", "explode"):
                scripts[form] = os.path.join(work, f"{form}.scr")
                with open(scripts[form], "w", encoding="utf-8") as f:
                    f.write(f'(ozkpro-option "blocks" "{form}")\n(ozkpro-option "texts" "upright")\n(c:ozkpro 2)\n'
                            f'SAVEAS {os.path.join(work, form + ".dxf")}\nQUIT\n')
            commands = {form: [host, "--no-gui", "--script", scripts[form], source] for form in scripts}
            commands["peer"] = [sys.executable, os.path.abspath(__file__), "--peer", source,
                                os.path.join(work, "peer.dxf")]
            figures = {name: [] for name in commands}
            for _ in range(args.runs):
                for name, argv in commands.items():
                    figures[name].append(run(argv, env))
            med = {name: (statistics.median(t for t, _ in runs), statistics.median(m for _, m in runs))
                   for name, runs in figures.items()}
            ratio = {name: statistics.median(a[0] / b[0] for a, b in zip(figures[name], figures["symbol"]))
                     for name in ("explode", "peer")}
            print(f"| {count:,} | {med['symbol'][0]:.2f} s, {med['symbol'][1]:.0f} MB "
                  f"| {med['explode'][0]:.2f} s, {med['explode'][1]:.0f} MB "
                  f"| {med['peer'][0]:.2f} s, {med['peer'][1]:.0f} MB | {ratio['explode']:.2f} | {ratio['peer']:.2f} |")


if __name__ == "__main__":
    main()
