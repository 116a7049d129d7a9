"""The real drawings' 3D solids and regions through (c:ozksel 0): each converts whole, with its edges once
and the contour lines of its curved faces; the same drawing stored as SAT and as SAB gives the same
picture; the picture keeps the solids' layers."""

import math
import unittest

import ezdxf

from module_e2e import FIXTURES, ModuleE2ETest, audit_errors, of_class, read_dump, run_script

MODELER = ("3DSOLID", "REGION", "BODY")

# Lines and splines of each drawing's model-space solids and regions, from their shapes:
# primitives: box 12 edges, wedge 9, pyramid 8, cone 2 contour lines and its base circle, cylinder 2 and
# its end circles, the sphere's outline and the torus's outer and inner outlines; tori and a cone: the
# cone's 2 lines and circle, two outlines for each of the 8 tori; the flange: its 20 circles and 2
# contour lines on each of its ten cylinders (outer wall, bore, 8 holes); the ODA solids: edges 21 +
# 17 + 16 + 12, a quarter-round cut's two arcs, a torus ring's two circles and the parts of its outer
# and inner outlines that lie on it; the ODA torus: its two outlines; the example: a prism's 18 edges
# and two rectangles; TS1: a box and a rectangle; uncommon: a box.
PICTURES = {
    "acadmac_r2013_primitives_sab.dxf": (33, 6),
    "acad_r2010_tori_cone_sat.dxf": (2, 17),
    "acad_r2013_flange_holes_bore_sab.dxf": (20, 20),
    "oda_r2010_3dsolids_sat.dxf": (66, 6),
    "oda_r2000_torus_sat.dxf": (0, 2),
    "acadmac_r2000_example.dxf": (26, 0),
    "acadmac_r2013_example_sab.dxf": (26, 0),
    "acadmac_r2000_ts1_mesh.dxf": (16, 0),
    "acad_r2018_uncommon_sab.dxf": (12, 0),
}


def modeler_entities(fixture):
    doc = ezdxf.readfile(str(fixture))
    return [e for e in doc.modelspace() if e.dxftype() in MODELER]


def convert_solids(test, fixture, kind=0, hidden="show", handles=None):
    """Converts the drawing's solids, regions and bodies alone (or the given handles) into a new drawing, with
    hidden lines as asked; its dump and transcript."""
    handles = handles or [e.dxf.handle for e in modeler_entities(fixture)]
    test.assertTrue(handles, f"{fixture.name} holds no solid")
    run = run_script(test.dir, [f'(ozkpro-option "hidden" "{hidden}")', f"(c:ozksel {kind})", "H " + " ".join(handles), "",
                                f"DUMP {fixture.stem}.json", f"SAVEAS {fixture.stem}-iso.dxf", "QUIT"], [fixture])
    test.assertHostOk(run)
    return read_dump(test.dir / f"{fixture.stem}.json"), run


class RealSolids(ModuleE2ETest):
    def test_every_solid_converts_whole(self):
        for name, (lines, splines) in PICTURES.items():
            with self.subTest(fixture=name):
                dump, run = convert_solids(self, FIXTURES / name)
                left_out = [line for line in run.lines() if line.startswith("не обработан")]
                self.assertEqual(left_out, [], run.transcript)
                self.assertEqual(len(of_class(dump, "AcDbLine")), lines)
                self.assertEqual(len(of_class(dump, "AcDbSpline")), splines)
                self.assertEqual(len(dump["entities"]), lines + splines)
                _, errors = audit_errors(self.dir / f"{FIXTURES.joinpath(name).stem}-iso.dxf")
                self.assertEqual(errors, [])

    def test_sat_and_sab_of_one_drawing_give_one_picture(self):
        sat, _ = convert_solids(self, FIXTURES / "acadmac_r2000_example.dxf", kind=1)
        sab, _ = convert_solids(self, FIXTURES / "acadmac_r2013_example_sab.dxf", kind=1)
        self.assertGreater(len(sat["entities"]), 0)
        self.assertEqual(len(sat["entities"]), len(sab["entities"]))
        for a, b in zip(sat["entities"], sab["entities"]):
            self.assertEqual(a["class"], b["class"])
            for key in ("start", "end"):
                if key in a:
                    self.assertLess(math.dist(a[key], b[key]), 1e-9, f"{a} and {b}")

    def test_the_picture_keeps_the_solids_layers(self):
        dump, _ = convert_solids(self, FIXTURES / "acadmac_r2000_example.dxf")
        self.assertTrue(dump["entities"])
        self.assertEqual({e["layer"] for e in dump["entities"]}, {"Tavolo 3"})
        self.assertEqual({e["color"] for e in dump["entities"]}, {256})

    def test_a_cylinders_contour_lines_touch_its_end_circles(self):
        # The primitives' cylinder alone (handle 110): two outlines and two lines, each line from one
        # outline to the other.
        fixture = FIXTURES / "acadmac_r2013_primitives_sab.dxf"
        run = run_script(self.dir, ["(c:ozksel 0)", "H 110", "", "DUMP c.json", "QUIT"], [fixture])
        self.assertHostOk(run)
        dump = read_dump(self.dir / "c.json")
        lines, outlines = of_class(dump, "AcDbLine"), of_class(dump, "AcDbSpline")
        self.assertEqual((len(lines), len(outlines)), (2, 2))
        for line in lines:
            for end in (line["start"], line["end"]):
                nearest = min(min(math.dist(end, p) for p in o["fitPoints"]) for o in outlines)
                # The fit points are 18 degrees apart: a touching point lies within one step of one.
                self.assertLess(nearest, 2 * math.pi * 1.81 * math.sqrt(2) / 20)


class HiddenLines(ModuleE2ETest):
    """The flange, and the primitives' cylinder (handle 110) and box (FD), with hidden parts left out and
    dashed."""

    def pictures(self, fixture, handles=None):
        out = {}
        for hidden in ("show", "hide", "dashed"):
            dump, run = convert_solids(self, fixture, hidden=hidden, handles=handles)
            self.assertFalse([line for line in run.lines() if "не " in line and "изображено" in line], run.transcript)
            path = self.dir / f"{fixture.stem}-iso.dxf"
            _, errors = audit_errors(path)
            self.assertEqual(errors, [])
            out[hidden] = (dump, ezdxf.readfile(str(path)))
        return out

    @staticmethod
    def drawn_length(dump):
        """The length of the picture: its lines, and its splines along their fit points."""
        total = 0.0
        for e in dump["entities"]:
            points = [e["start"], e["end"]] if e["class"] == "AcDbLine" else e.get("fitPoints") or e["controlPoints"]
            total += sum(math.dist(a, b) for a, b in zip(points, points[1:]))
        return total

    def check_modes(self, pictures):
        shown, hidden, dashed = (len(pictures[h][0]["entities"]) for h in ("show", "hide", "dashed"))
        self.assertGreater(shown, 0)
        self.assertLess(self.drawn_length(pictures["hide"][0]), 0.95 * self.drawn_length(pictures["show"][0]),
                        "hidden parts are left out")
        self.assertAlmostEqual(self.drawn_length(pictures["dashed"][0]), self.drawn_length(pictures["show"][0]),
                               delta=1e-2 * self.drawn_length(pictures["show"][0]))  # chords of 20 spans
        self.assertGreaterEqual(dashed, shown, "every line is drawn, cut where it passes out of sight")
        doc = pictures["dashed"][1]
        dashes = [e for e in doc.modelspace() if e.dxf.linetype == "GOST2303_DASHED"]
        self.assertTrue(dashes, "hidden parts on the dashed linetype")
        self.assertEqual(len(dashes) + hidden, dashed, "the seen parts are the picture without hidden lines")
        ltype = doc.linetypes.get("GOST2303_DASHED")
        self.assertGreater(len(ltype.pattern_tags.tags), 0, "a real dash pattern")
        self.assertNotIn("GOST2303_DASHED", [lt.dxf.name for lt in pictures["hide"][1].linetypes])

    def test_the_flange_shows_only_its_front(self):
        pictures = self.pictures(FIXTURES / "acad_r2013_flange_holes_bore_sab.dxf")
        self.check_modes(pictures)
        # The bore's far contour line and the holes' hidden halves go: of the 20 circles, the back half of
        # each bottom circle is hidden.
        hidden = pictures["hide"][0]
        self.assertLess(len(of_class(hidden, "AcDbLine")), 20)

    def test_the_primitives_cylinder_and_box(self):
        fixture = FIXTURES / "acadmac_r2013_primitives_sab.dxf"
        for handles, what in ((["110"], "cylinder"), (["FD"], "box")):
            with self.subTest(what):
                self.check_modes(self.pictures(fixture, handles))


if __name__ == "__main__":
    unittest.main()
