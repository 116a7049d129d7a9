#!/usr/bin/python3
"""Writes the seed corpus of the module's fuzz target: small drawings, as DXF text of the fewest groups
the reader needs, each of one shape a run must survive (blocks fanning out, into themselves too,
grids of grids, of empty ones too, a mesh whose header promises more vertices than it has, a spline of a high degree, an
ellipse whose parameters span 2e15 turns) and of the kinds the module draws, the basic set and the
rest (hatches, multiline texts, dimensions with their blocks, leaders, points, traces, meshes, rays).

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


def other_kinds():
    hatch = ["0", "HATCH", "8", "0", "10", "0", "20", "0", "30", "0", "210", "0", "220", "0", "230", "1",
             "2", "ANSI31", "70", "0", "71", "0", "91", "1", "92", "0", "93", "2",
             "72", "1", "10", "0", "20", "0", "11", "10", "21", "0",
             "72", "2", "10", "5", "20", "0", "40", "5", "50", "0", "51", "180", "73", "1", "97", "0",
             "75", "0", "76", "1", "52", "0", "41", "1", "77", "0", "78", "1",
             "53", "45", "43", "0", "44", "0", "45", "-0.5", "46", "0.5", "79", "2", "49", "1", "49", "-0.5", "98", "0"]
    mtext = ["0", "MTEXT", "8", "0", "10", "1", "20", "1", "30", "0", "40", "2.5", "41", "20", "71", "1",
             "1", "Первая\\Pвторая"]
    dimension = ["0", "DIMENSION", "8", "0", "2", "*D1", "10", "0", "20", "5", "30", "0", "11", "5", "21", "6",
                 "31", "0", "70", "33", "1", "<>", "3", "Standard", "13", "0", "23", "0", "33", "0",
                 "14", "10", "24", "0", "34", "0"]
    leader = ["0", "LEADER", "8", "0", "3", "Standard", "71", "1", "72", "0", "76", "3",
              "10", "0", "20", "0", "30", "0", "10", "5", "20", "5", "30", "0", "10", "10", "20", "5", "30", "0"]
    point = ["0", "POINT", "8", "0", "10", "1", "20", "2", "30", "3"]
    trace = ["0", "TRACE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "0", "12", "0", "22", "1",
             "13", "1", "23", "1"]
    mesh_ = ["0", "MESH", "8", "0", "71", "2", "72", "0", "91", "0", "92", "4",
             "10", "0", "20", "0", "30", "0", "10", "1", "20", "0", "30", "0", "10", "1", "20", "1", "30", "1",
             "10", "0", "20", "1", "30", "1", "93", "5", "90", "4", "90", "0", "90", "1", "90", "2", "90", "3"]
    rays = ["0", "RAY", "8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "1", "31", "0",
            "0", "XLINE", "8", "0", "10", "0", "20", "0", "30", "0", "11", "0", "21", "0", "31", "1"]
    return dxf(hatch + mtext + dimension + leader + point + trace + mesh_ + rays,
               [("*D1", line(0, 0, 0, 10, 0, 0))], version="AC1027")


SEEDS = {
    "fan_30_levels.dxf": lambda: fan(30),
    "fan_14_levels.dxf": lambda: fan(14),
    "fan_into_itself.dxf": lambda: fan_into_itself(30),
    "grid_of_grids.dxf": lambda: dxf(insert("Q", columns=1000, rows=1000),
                                     [("P", line()), ("Q", insert("P", columns=1000, rows=1000))]),
    "grid_over_explode_bound.dxf": lambda: dxf(insert("P", columns=1500, rows=1000) + line(), [("P", line())]),
    "grid_of_empty_grids.dxf": lambda: dxf(insert("Q", columns=100, rows=100) + line(),
                                           [("P", []), ("Q", insert("P", columns=1000, rows=1000))]),
    "block_inserting_itself.dxf": lambda: dxf(insert("A") + line(), [("A", line() + insert("A", 2)),
                                                                     ("B", insert("A") + insert("B"))]),
    "mesh_header_beyond_vertices.dxf": lambda: dxf(mesh(32767, 32767, 4) + line()),
    "spline_degree_30.dxf": lambda: dxf(spline(30) + spline(3) + line()),
    "ellipse_of_many_turns.dxf": lambda: dxf(["0", "ELLIPSE", "8", "0", "10", "0", "20", "0", "30", "0", "11", "3",
                                              "21", "0", "31", "0", "40", "0.5", "41", "0", "42", "12283185307179586"]),
    "every_kind.dxf": kinds,
    "every_other_kind.dxf": other_kinds,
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
