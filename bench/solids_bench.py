#!/usr/bin/python3
"""The solids benchmark: the whole run a user makes on a drawing of 3D solids, timed as one process
(open the drawing, set the hidden option, `(c:ozkpro 0)` with the zoom it queues, SAVEAS, QUIT in
`ozkhost --no-gui --script`), on generated drawings (bench/make_solids_drawing) of cylinders, boxes,
flanges with eight bolt holes, and a grid of boxes and cylinders packed so that each hides part of
its neighbours; each with hidden lines shown (`show`) and left out (`hide`). Beside it, where FreeCAD
is installed, FreeCAD's TechDraw view of the same scene (bench/freecad_techdraw_scene.py under
freecadcmd: the same solids, one isometric view, written as DXF) with hidden lines off against our
`show` and on against our `hide`; the two run in turn on the same scene and the ratio is taken pair
by pair. TechDraw's hidden-line removal grows much faster than the number of solids, so the
side-by-side scenes are smaller than ours alone. Last, the growth of `show` with the number of edges:
one prism of 2,000 and of 10,000 sides.

Usage: bench/solids_bench.py [--build DIR] [--runs N] [--sab] [--no-peer]
Prints, per scene, the median wall time per solid and the median peak memory of each.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from timed_process import run

HERE = os.path.dirname(os.path.abspath(__file__))

# Our scenes, the smaller ones run side by side with the peer, and the prisms whose times are compared.
SCENES = [("cylinders", 10000), ("boxes", 10000), ("flanges", 1000), ("grid", 10000)]
PEER_SCENES = [("cylinders", 1000), ("boxes", 1000), ("flanges", 200), ("grid", 1000)]
PRISMS = [2000, 10000]
MODES = ("show", "hide")


def written(path):
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        sys.exit(f"{path} was not written")


class Scene:
    def __init__(self, build, work, kind, count, sab):
        self.kind, self.count = kind, count
        self.solids = 1 if kind == "prism" else count
        self.work = work
        self.host = os.path.join(build, "bin", "ozkhost")
        self.source = os.path.join(work, f"{kind}-{count}.dxf")
        self.peer_out = os.path.join(work, f"{kind}-{count}-techdraw.dxf")
        subprocess.run([os.path.join(build, "bin", "make_solids_drawing"), kind, str(count), self.source]
                       + (["R2018"] if sab else []), check=True)

    def ours(self, hidden):
        out = os.path.join(self.work, f"{self.kind}-{self.count}-{hidden}-ours.dxf")
        script = os.path.join(self.work, f"{self.kind}-{self.count}-{hidden}.scr")
        with open(script, "w") as f:
            f.write(f'(ozkpro-option "hidden" "{hidden}")\n(c:ozkpro 0)\nSAVEAS {out}\nQUIT\n')
        result = run([self.host, "--no-gui", "--script", script, self.source])
        written(out)
        return result

    def peer(self, hidden):
        env = dict(os.environ, OZK_SCENE=self.kind, OZK_COUNT=str(self.count), OZK_OUTPUT=self.peer_out,
                   OZK_HIDDEN="1" if hidden == "hide" else "0")
        result = run(["freecadcmd", os.path.join(HERE, "freecad_techdraw_scene.py")], env=env)
        written(self.peer_out)
        return result


def report(name, scene, results):
    seconds = statistics.median(t for t, _ in results)
    peak = statistics.median(m for _, m in results)
    print(f"  {name:14} {seconds:9.3f} s  {1e6 * seconds / scene.solids:9.1f} us per solid  peak {peak:7.1f} MB")
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--sab", action="store_true", help="R2018 drawings with SAB data instead of R2010 SAT")
    parser.add_argument("--no-peer", action="store_true")
    args = parser.parse_args()
    peer = not args.no_peer and shutil.which("freecadcmd")
    with tempfile.TemporaryDirectory() as work:
        for kind, count in SCENES:
            scene = Scene(args.build, work, kind, count, args.sab)
            print(f"{count} {kind}: input {os.path.getsize(scene.source) / 1e6:.1f} MB")
            times = {m: report(f"ozkhost {m}", scene, [scene.ours(m) for _ in range(args.runs)]) for m in MODES}
            print(f"  hide / show: {times['hide'] / times['show']:.2f}")
        prisms = {}
        for sides in PRISMS:
            scene = Scene(args.build, work, "prism", sides, args.sab)
            print(f"a prism of {sides} sides:")
            prisms[sides] = report("ozkhost show", scene, [scene.ours("show") for _ in range(args.runs)])
        print(f"  {PRISMS[1]} / {PRISMS[0]} sides: {prisms[PRISMS[1]] / prisms[PRISMS[0]]:.2f}")
        if not peer:
            print("FreeCAD (freecadcmd) is not installed: no TechDraw column")
            return
        for kind, count in PEER_SCENES:
            scene = Scene(args.build, work, kind, count, args.sab)
            print(f"{count} {kind}, side by side:")
            for mode in MODES:
                ours, theirs = [], []
                for _ in range(args.runs):
                    ours.append(scene.ours(mode))
                    theirs.append(scene.peer(mode))
                report(f"ozkhost {mode}", scene, ours)
                report(f"TechDraw {'hidden' if mode == 'hide' else 'seen'}", scene, theirs)
                ratios = [p[0] / o[0] for o, p in zip(ours, theirs)]
                print(f"  TechDraw / ozkhost ({mode}): {statistics.median(ratios):.0f} x "
                      f"(pairs {min(ratios):.0f} to {max(ratios):.0f})")


if __name__ == "__main__":
    main()
