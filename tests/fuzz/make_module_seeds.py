#!/usr/bin/python3
"""Writes the seed corpus of the module's fuzz target: small drawings, as DXF text of the fewest groups
the reader needs, each of one shape a run must survive (blocks fanning out, into themselves too,
grids of grids, a mesh whose header promises more vertices than it has, a spline of a high degree, an
ellipse whose parameters span 2e15 turns) and of the kinds the module draws.

Usage: tests/fuzz/make_module_seeds.py tests/fuzz/corpus/module
"""
import pathlib
import sys


def dxf(entities, blocks=(), version="AC1015"):
    tags = ["0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", version, "0", "ENDSEC"]
    tags += ["0", "SECTION", "2", "BLOCKS"]
    for name, body in blocks:
        tags += ["0", "BLOCK", "8", "0", "2", name, "70", "0", "10", "0", "20", "0", "30", "0"] + body
        tags += ["0", "ENDBLK", "8", "0"]
    tags += ["0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"] + entities + ["0", "ENDSEC", "0", "EOF"]
    return "\n".join(tags) + "\n"


def line(x0=0, y0=0, z0=0, x1=1, y1=1, z1=0):
    return ["0", "LINE", "8", "0", "10", str(x0), "20", str(y0), "30", str(z0), "11", str(x1), "21", str(y1),
            "31", str(z1)]


def insert(name, x=0, y=0, columns=1, rows=1):
    grid = ["70", str(columns), "71", str(rows), "44", "1", "45", "1"] if columns > 1 or rows > 1 else []
    return ["0", "INSERT", "8", "0", "2", name, "10", str(x), "20", str(y), "30", "0"] + grid


def fan(depth):
    blocks = [("B0", line())]
    blocks += [(f"B{k}", insert(f"B{k - 1}") + insert(f"B{k - 1}", 0, 1)) for k in range(1, depth + 1)]
    return dxf(insert(f"B{depth}") + line(5, 5), blocks)


def fan_into_itself(depth):
    blocks = [("B0", insert(f"B{depth}"))]
    blocks += [(f"B{k}", insert(f"B{k - 1}") + insert(f"B{k - 1}", 0, 1)) for k in range(1, depth + 1)]
    return dxf(insert(f"B{depth}") + line(5, 5), blocks)


def mesh(m, n, vertices):
    tags = ["0", "POLYLINE", "8", "0", "66", "1", "70", "16", "71", str(m), "72", str(n)]
    for i in range(vertices):
        tags += ["0", "VERTEX", "8", "0", "10", str(i % 2), "20", str(i // 2), "30", "0", "70", "64"]
    return tags + ["0", "SEQEND", "8", "0"]


def spline(degree):
    points = degree + 1
    tags = ["0", "SPLINE", "8", "0", "100", "AcDbEntity", "100", "AcDbSpline", "70", "8", "71", str(degree),
            "72", str(points + degree + 1), "73", str(points)]
    tags += [t for i in range(points + degree + 1) for t in ("40", "0" if i < points else "1")]
    return tags + [t for i in range(points) for t in ("10", str(i), "20", str(i % 3), "30", "0")]


def kinds():
    circle = ["0", "CIRCLE", "8", "0", "10", "1", "20", "2", "30", "3", "40", "4"]
    arc = ["0", "ARC", "8", "0", "10", "0", "20", "0", "30", "0", "40", "2", "50", "10", "51", "200"]
    ellipse = ["0", "ELLIPSE", "8", "0", "10", "0", "20", "0", "30", "0", "11", "3", "21", "0", "31", "0",
               "40", "0.5", "41", "0", "42", "6.283185307179586"]
    lwpolyline = ["0", "LWPOLYLINE", "8", "0", "90", "3", "70", "1", "10", "0", "20", "0", "42", "1",
                  "10", "2", "20", "0", "10", "2", "20", "2"]
    polyline2d = ["0", "POLYLINE", "8", "0", "66", "1", "70", "1", "0", "VERTEX", "8", "0", "10", "0", "20", "0",
                  "42", "0.5", "0", "VERTEX", "8", "0", "10", "3", "20", "1", "0", "SEQEND", "8", "0"]
    text = ["0", "TEXT", "8", "0", "10", "1", "20", "1", "30", "1", "40", "2.5", "1", "Деталь"]
    face = ["0", "3DFACE", "8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "0", "31", "0",
            "12", "1", "22", "1", "32", "1", "13", "0", "23", "1", "33", "1", "70", "2"]
    solid = ["0", "SOLID", "8", "0", "10", "0", "20", "0", "11", "1", "21", "0", "12", "0", "22", "1",
             "13", "1", "23", "1"]
    return dxf(circle + arc + ellipse + lwpolyline + polyline2d + text + face + solid + mesh(2, 3, 6))


SEEDS = {
    "fan_30_levels.dxf": lambda: fan(30),
    "fan_14_levels.dxf": lambda: fan(14),
    "fan_into_itself.dxf": lambda: fan_into_itself(30),
    "grid_of_grids.dxf": lambda: dxf(insert("Q", columns=1000, rows=1000),
                                     [("P", line()), ("Q", insert("P", columns=1000, rows=1000))]),
    "grid_over_explode_bound.dxf": lambda: dxf(insert("P", columns=1500, rows=1000) + line(), [("P", line())]),
    "block_inserting_itself.dxf": lambda: dxf(insert("A") + line(), [("A", line() + insert("A", 2)),
                                                                     ("B", insert("A") + insert("B"))]),
    "mesh_header_beyond_vertices.dxf": lambda: dxf(mesh(32767, 32767, 4) + line()),
    "spline_degree_30.dxf": lambda: dxf(spline(30) + spline(3) + line()),
    "ellipse_of_many_turns.dxf": lambda: dxf(["0", "ELLIPSE", "8", "0", "10", "0", "20", "0", "30", "0", "11", "3",
                                              "21", "0", "31", "0", "40", "0.5", "41", "0", "42", "12283185307179586"]),
    "every_kind.dxf": kinds,
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, make in SEEDS.items():
        (out / name).write_text(make(), encoding="utf-8")


if __name__ == "__main__":
    main()
