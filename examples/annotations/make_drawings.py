#!/usr/bin/python3
"""Writes the two drawings that show how draftsmen annotate axonometric views, with ezdxf:

part.dxf    a bracket (a block with a bore and a slot) with notes on its top, front and side faces;
scheme.dxf  a small cold-water riser: pipes as 3D lines, valves and gauges as blocks on coloured
            layers, pipe diameters as texts.

Usage: make_drawings.py FOLDER"""
import pathlib
import sys

import ezdxf
from ezdxf.math import OCS


def box_edges(msp, x0, y0, z0, x1, y1, z1, layer):
    corners = [(x, y, z) for z in (z0, z1) for y in (y0, y1) for x in (x0, x1)]
    for i, a in enumerate(corners):
        for b in corners[i + 1:]:
            if sum(p != q for p, q in zip(a, b)) == 1:
                msp.add_line(a, b, dxfattribs={"layer": layer})


def write_part(path):
    doc = ezdxf.new("R2000")
    doc.layers.add("Контур", color=7)
    doc.layers.add("Надписи", color=1)
    msp = doc.modelspace()
    # A block 80 x 60 x 40 with a bore on top and a slot in its front face.
    box_edges(msp, 0, 0, 0, 80, 60, 40, "Контур")
    msp.add_circle((40, 30, 40), 10, dxfattribs={"layer": "Контур"})
    msp.add_circle((40, 30, 0), 10, dxfattribs={"layer": "Контур"})
    front = [(25, 60, 10), (55, 60, 10), (55, 60, 30), (25, 60, 30)]
    for a, b in zip(front, front[1:] + front[:1]):
        msp.add_line(a, b, dxfattribs={"layer": "Контур"})
    notes = {"layer": "Надписи", "height": 5}
    # Top face (normal +Z): along -X, standing towards -Y.
    msp.add_text("ВЕРХ", dxfattribs={**notes, "insert": (70, 10, 40), "rotation": 180})
    msp.add_text("Ø20", dxfattribs={**notes, "insert": (52, 44, 40), "rotation": 180, "height": 4})
    # Front face (normal +Y): read from outside, the text runs along -X. Points of texts in other
    # planes are in the text's own coordinate system.
    front_ocs = OCS((0, 1, 0))
    msp.add_text("ФАСАД", dxfattribs={**notes, "insert": front_ocs.from_wcs((72, 60, 3)), "extrusion": (0, 1, 0)})
    msp.add_text("20x30", dxfattribs={**notes, "insert": front_ocs.from_wcs((52, 60, 32)), "extrusion": (0, 1, 0),
                                      "height": 4})
    # Side face (normal +X): the text runs along +Y, centred on the face.
    side_ocs = OCS((1, 0, 0))
    side = msp.add_text("ТОРЕЦ", dxfattribs={**notes, "extrusion": (1, 0, 0)})
    side.set_placement(side_ocs.from_wcs((80, 30, 15)), align=ezdxf.enums.TextEntityAlignment.BOTTOM_CENTER)
    side = msp.add_text("60", dxfattribs={**notes, "extrusion": (1, 0, 0), "height": 4})
    side.set_placement(side_ocs.from_wcs((80, 30, 33)), align=ezdxf.enums.TextEntityAlignment.TOP_CENTER)
    doc.saveas(path)


def readable(reference):
    """Turns the attributes of a reference back to read from the bottom of the sheet, as a draftsman
    does after turning the symbol."""
    for attrib in reference.attribs:
        attrib.dxf.rotation = 0


def write_scheme(path):
    doc = ezdxf.new("R2000")
    doc.layers.add("В1 Трубы", color=5)
    doc.layers.add("Арматура", color=1)
    doc.layers.add("Приборы", color=3)
    doc.layers.add("Надписи", color=7)

    valve = doc.blocks.new("ВЕНТИЛЬ")  # a stop valve: two triangles tip to tip and a stem
    for e in [((-4, -2), (4, 2)), ((-4, 2), (4, -2)), ((-4, -2), (-4, 2)), ((4, -2), (4, 2)), ((0, 0), (0, 4)),
              ((-2, 4), (2, 4))]:
        valve.add_line(*e, dxfattribs={"color": 0})
    valve.add_attdef("ПОЗ", (5, 3), dxfattribs={"height": 2.5, "color": 0})

    gauge = doc.blocks.new("МАНОМЕТР")  # a pressure gauge on its tap
    gauge.add_line((0, 0), (0, 4), dxfattribs={"color": 0})
    gauge.add_circle((0, 7), 3, dxfattribs={"color": 0})
    gauge.add_line((0, 7), (2, 9), dxfattribs={"color": 0})

    tap = doc.blocks.new("КРАН")  # a draw-off tap
    tap.add_lwpolyline([(0, 0), (6, 0), (6, -3)], dxfattribs={"color": 0})
    tap.add_circle((3, 0), 1.2, dxfattribs={"color": 0})

    msp = doc.modelspace()
    pipe = {"layer": "В1 Трубы"}
    # The main along X at the floor, a riser up Z, branches along Y on two floors.
    main = [(0, 0, 0), (120, 0, 0)]
    msp.add_line(*main, dxfattribs=pipe)
    msp.add_line((120, 0, 0), (120, 0, 90), dxfattribs=pipe)
    for z in (30, 80):
        msp.add_line((120, 0, z), (120, 60, z), dxfattribs=pipe)
        ref = msp.add_blockref("ВЕНТИЛЬ", (120, 15, z), dxfattribs={"layer": "Арматура", "rotation": 90})
        readable(ref.add_auto_attribs({"ПОЗ": f"В{1 if z == 30 else 2}"}))
        msp.add_blockref("КРАН", (120, 60, z), dxfattribs={"layer": "Арматура", "rotation": 90})
        msp.add_text("Ø15", dxfattribs={"layer": "Надписи", "height": 3, "insert": (122, 35, z + 2)})
    # On the main the symbols are inserted turned half round, so that in frontal views, where X runs
    # to the left, their stems stand up.
    ref = msp.add_blockref("ВЕНТИЛЬ", (40, 0, 0), dxfattribs={"layer": "Арматура", "rotation": 180})
    readable(ref.add_auto_attribs({"ПОЗ": "В0"}))
    msp.add_blockref("МАНОМЕТР", (80, 0, 0), dxfattribs={"layer": "Приборы", "rotation": 180})
    msp.add_text("Ø32", dxfattribs={"layer": "Надписи", "height": 3, "insert": (10, 2, 0)})
    msp.add_text("Ø25", dxfattribs={"layer": "Надписи", "height": 3, "insert": (122, 2, 50)})
    msp.add_text("Ст. В1-1", dxfattribs={"layer": "Надписи", "height": 4, "insert": (126, -6, 92)})
    doc.saveas(path)


def main(folder):
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    write_part(folder / "part.dxf")
    write_scheme(folder / "scheme.dxf")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    main(sys.argv[1])
