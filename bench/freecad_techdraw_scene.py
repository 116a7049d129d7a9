# FreeCAD's TechDraw view of the scene make_solids_drawing writes, as the peer of the solids benchmark:
# the same solids in the same places, one isometric view of them all with hidden lines, written as DXF.
# Run with freecadcmd; it takes its arguments from the environment (freecadcmd reads its own command
# line): OZK_SCENE (cylinders, boxes, flanges, grid, prism, or one sphere, torus, hemisphere or
# half-cylinder), OZK_COUNT, OZK_OUTPUT, and OZK_HIDDEN (1 draws the hidden lines too, 0 the seen ones
# only).
import math
import os

import FreeCAD
import Part
import TechDraw

kind = os.environ["OZK_SCENE"]
count = int(os.environ["OZK_COUNT"])
output = os.environ["OZK_OUTPUT"]
hidden = os.environ.get("OZK_HIDDEN", "1") == "1"
V = FreeCAD.Vector


def flange():
    ring = Part.makeCylinder(57.5, 10).cut(Part.makeCylinder(45, 10))
    for k in range(8):
        t = 2 * math.pi * k / 8
        ring = ring.cut(Part.makeCylinder(3.3, 10, V(51.25 * math.cos(t), 51.25 * math.sin(t), 0)))
    return ring


# Each solid as the generator makes it: centred on the origin (the flange on the XY plane), then tilted
# about X by a tenth of a radian times (i mod 5), then moved to its place on a grid 100 wide.
# The grid alternates boxes and cylinders 9 apart; the prism is one solid of count sides.
cylinder = Part.makeCylinder(2, 6, V(0, 0, -3))
box = Part.makeBox(8, 5, 3, V(-4, -2.5, -1.5))
if kind == "cylinders":
    spacing, base = 15.0, cylinder
elif kind == "boxes":
    spacing, base = 15.0, box
elif kind == "grid":
    spacing, base = 9.0, None
elif kind == "prism":
    spacing, base = 0.0, Part.Face(Part.makePolygon(
        [V(50 * math.cos(2 * math.pi * k / count), 50 * math.sin(2 * math.pi * k / count), 0) for k in range(count)]
        + [V(50, 0, 0)])).extrude(V(0, 0, 10))
    count = 1
elif kind == "sphere":
    spacing, base, count = 0.0, Part.makeSphere(30), 1
elif kind == "torus":
    spacing, base, count = 0.0, Part.makeTorus(40, 10), 1
elif kind == "hemisphere":
    spacing, base, count = 0.0, Part.makeSphere(30, V(0, 0, 0), V(0, 0, 1), 0, 90), 1
elif kind == "half-cylinder":
    # The half x >= 0 of an upright cylinder from z = 0.
    base = Part.makeCylinder(20, 60, V(0, 0, 0), V(0, 0, 1), 180)
    base.rotate(V(0, 0, 0), V(0, 0, 1), -90)
    spacing, count = 0.0, 1
else:
    spacing, base = 150.0, flange()
shapes = []
for i in range(count):
    shape = (cylinder if i % 2 else box).copy() if base is None else base.copy()
    placement = FreeCAD.Placement(V((i % 100) * spacing, (i // 100) * spacing, 0),
                                  FreeCAD.Rotation(V(1, 0, 0), math.degrees(0.1 * (i % 5))))
    shape.Placement = placement
    shapes.append(shape)

doc = FreeCAD.newDocument("scene")
scene = doc.addObject("Part::Feature", "Scene")
scene.Shape = Part.makeCompound(shapes)
page = doc.addObject("TechDraw::DrawPage", "Page")
page.Template = doc.addObject("TechDraw::DrawSVGTemplate", "Template")
view = doc.addObject("TechDraw::DrawViewPart", "View")
page.addView(view)
view.Source = [scene]
view.Direction = V(1, 1, 1)
view.XDirection = V(1, -1, 0)
view.HardHidden = hidden
doc.recompute()
edges = len(view.getVisibleEdges()) + len(view.getHiddenEdges())
if edges == 0:
    raise SystemExit("TechDraw drew nothing")
TechDraw.writeDXFView(view, output)
print(f"{count} {kind}: {edges} edges")
