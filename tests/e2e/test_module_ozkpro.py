"""(c:ozkpro k) on a drawing the test writes: coordinates, layers, properties and messages of the new drawing."""

import math
import unittest

import ezdxf

from module_e2e import (ModuleE2ETest, audit_errors, layer, of_class, project, project_kind, read_dump,
                        run_script)


def write_source(path):
    doc = ezdxf.new("R2000")
    doc.layers.add("Walls", color=3, lineweight=35).lock()
    doc.layers.add("Hidden", color=4).freeze()
    msp = doc.modelspace()
    msp.add_line((1, 2, 3), (-4, 5, 6), dxfattribs={"layer": "Walls", "color": 5, "lineweight": 50,
                                                    "ltscale": 2.0, "linetype": "DASHED"})
    msp.add_line((0, 0, 0), (9, 9, 9), dxfattribs={"layer": "Hidden"})
    msp.add_circle((0, 0, 0), 10)
    msp.add_arc((5, 5, 0), 3, 0, 90)
    msp.add_lwpolyline([(0, 0, 0, 0, 1.0), (10, 0, 0, 0, 0), (10, 10, 0, 0, 0)], format="xyseb")
    msp.add_text("Разрез", dxfattribs={"height": 2.5, "rotation": 30, "insert": (3, 4, 0)})
    face = msp.add_3dface([(0, 0, 0), (4, 0, 0), (4, 3, 0), (0, 3, 0)])
    face.dxf.invisible = 2  # edge 1-2 hidden
    # Kinds the module does not draw: two wipeouts, then an image.
    for _ in range(2):
        msp.add_wipeout([(0, 0), (1, 0), (1, 1)])
    msp.add_image(doc.add_image_def("scan.png", (100, 100)), (0, 0), (10, 10))
    doc.saveas(path)


class OzkproIntoNewDrawing(ModuleE2ETest):
    @classmethod
    def setUpClass(cls):
        import tempfile
        import pathlib
        cls._shared = tempfile.TemporaryDirectory(prefix="ozk-e2e-ozkpro-")
        cls.work = pathlib.Path(cls._shared.name)
        write_source(cls.work / "source.dxf")
        cls.host = run_script(cls.work, ["(c:ozkpro 0)", "DUMP out.json", "SAVEAS out.dxf", "DOCS", "QUIT"],
                             [cls.work / "source.dxf"])
        cls.dump = read_dump(cls.work / "out.json") if (cls.work / "out.json").exists() else None

    @classmethod
    def tearDownClass(cls):
        cls._shared.cleanup()

    def setUp(self):
        super().setUp()
        self.assertHostOk(self.host)
        self.assertIsNotNone(self.dump, self.host.transcript)

    def test_line_lands_at_the_projected_points_with_its_four_properties(self):
        walls = [e for e in of_class(self.dump, "AcDbLine") if e["layer"] == "Walls"]
        self.assertEqual(len(walls), 1)
        line = walls[0]
        self.assertPointNear(line["start"], project_kind((1, 2, 3), 0), 1e-12)
        self.assertPointNear(line["end"], project_kind((-4, 5, 6), 0), 1e-12)
        self.assertEqual(line["color"], 5)
        self.assertEqual(line["lineweight"], 50)
        self.assertEqual(line["linetypeScale"], 2.0)

    def test_source_layers_are_recreated_unlocked_and_hidden_ones_skipped(self):
        walls = layer(self.dump, "Walls")
        self.assertIsNotNone(walls)
        self.assertEqual(walls["color"], 3)
        self.assertEqual(walls["lineweight"], 35)
        self.assertFalse(walls["locked"])
        self.assertIsNone(layer(self.dump, "Hidden"), "no entity of the frozen layer was converted")
        self.assertFalse(any(e["layer"] == "Hidden" for e in self.dump["entities"]))

    def test_circle_is_a_closed_spline_through_its_projected_points(self):
        splines = of_class(self.dump, "AcDbSpline")
        circle = [s for s in splines if len(s["fitPoints"]) == 21 and
                  math.dist(s["fitPoints"][0], project_kind((10, 0, 0), 0)) < 1e-9]
        self.assertEqual(len(circle), 1)
        fit = circle[0]["fitPoints"]
        for k in range(21):
            a = 2 * math.pi * k / 20
            self.assertPointNear(fit[k], project_kind((10 * math.cos(a), 10 * math.sin(a), 0), 0), 1e-8)
        self.assertPointNear(circle[0]["startTangent"], (5 * math.sqrt(3), -5, 0), 1e-9)
        self.assertPointNear(circle[0]["endTangent"], (5 * math.sqrt(3), -5, 0), 1e-9)

    def test_polyline_arc_segment_and_arc_have_free_spline_ends(self):
        splines = of_class(self.dump, "AcDbSpline")
        arc_segment = [s for s in splines if math.dist(s["fitPoints"][0], project_kind((0, 0, 0), 0)) < 1e-9
                       and math.dist(s["fitPoints"][-1], project_kind((10, 0, 0), 0)) < 1e-9]
        self.assertEqual(len(arc_segment), 1)
        self.assertPointNear(arc_segment[0]["fitPoints"][10], project_kind((5, -5, 0), 0), 1e-9)
        self.assertIsNone(arc_segment[0]["startTangent"])
        self.assertEqual(len(splines), 3)  # circle, arc, polyline arc segment

    def test_text_keeps_its_string_height_and_rotation(self):
        texts = of_class(self.dump, "AcDbText")
        self.assertEqual(len(texts), 1)
        self.assertEqual(texts[0]["text"], "Разрез")
        self.assertPointNear(texts[0]["position"], project_kind((3, 4, 0), 0), 1e-12)
        self.assertAlmostEqual(texts[0]["height"], 2.5)
        self.assertAlmostEqual(texts[0]["rotation"], math.radians(30), places=12)
        self.assertIsNone(texts[0]["style"])

    def test_face_draws_its_visible_edges_only(self):
        corners = [(0, 0, 0), (4, 0, 0), (4, 3, 0), (0, 3, 0)]
        face_lines = [e for e in of_class(self.dump, "AcDbLine") if e["layer"] == "0"]
        drawn = {(tuple(round(c, 9) for c in e["start"]), tuple(round(c, 9) for c in e["end"])) for e in face_lines}
        for i in (0, 2, 3):
            edge = (tuple(round(c, 9) for c in project_kind(corners[i], 0)),
                    tuple(round(c, 9) for c in project_kind(corners[(i + 1) % 4], 0)))
            self.assertIn(edge, drawn)
        # lightweight polyline's straight segment + three face edges
        self.assertEqual(len(face_lines), 4)

    def test_unhandled_classes_are_reported_by_name(self):
        lines = self.host.lines()
        self.assertIn("не обработано AcDbWipeout - 2 штук", lines)
        self.assertIn("не обработано AcDbRasterImage - 1 штук", lines)
        self.assertLess(lines.index("не обработано AcDbWipeout - 2 штук"),
                        lines.index("не обработано AcDbRasterImage - 1 штук"))

    def test_saved_picture_passes_the_audit_and_reads_back_in_ezdxf(self):
        doc, errors = audit_errors(self.work / "out.dxf")
        self.assertEqual(errors, [])
        msp = doc.modelspace()
        self.assertEqual(len(msp.query("LINE")), 5)
        self.assertEqual(len(msp.query("SPLINE")), 3)
        self.assertEqual(len(msp.query("TEXT")), 1)
        wall = [e for e in msp.query("LINE") if e.dxf.layer == "Walls"][0]
        for got, want in zip(wall.dxf.start, project_kind((1, 2, 3), 0)):
            self.assertAlmostEqual(got, want, places=12)
        self.assertEqual(doc.layers.get("Walls").color, 3)

    def test_the_picture_is_a_new_current_document_beside_the_source(self):
        docs = [line for line in self.host.lines() if line.split()[:1] in (["1"], ["2"], ["*"])]
        self.assertEqual(len(docs), 2, self.host.transcript)
        self.assertTrue(docs[0].endswith("source.dxf") and not docs[0].startswith("*"))
        self.assertTrue(docs[1].startswith("*") and not docs[1].endswith("source.dxf"))


class EveryKindMapsByTheFormula(ModuleE2ETest):
    POINTS = [(1, 0, 0), (0, 1, 0), (0, 0, 1), (3, -2, 7.5)]

    def convert(self, argument):
        doc = ezdxf.new("R2000")
        for p in self.POINTS:
            doc.modelspace().add_line((0, 0, 0), p)
        doc.saveas(self.dir / "axes.dxf")
        run = run_script(self.dir, [f"(c:ozkpro {argument})", "DUMP out.json", "QUIT"], [self.dir / "axes.dxf"])
        self.assertHostOk(run)
        return of_class(read_dump(self.dir / "out.json"), "AcDbLine")

    def test_kinds_zero_to_four(self):
        for kind in range(5):
            with self.subTest(kind=kind):
                lines = self.convert(str(kind))
                self.assertEqual(len(lines), len(self.POINTS))
                for line, p in zip(lines, self.POINTS):
                    self.assertPointNear(line["start"], (0, 0, 0), 1e-15)
                    self.assertPointNear(line["end"], project_kind(p, kind), 1e-12)

    def test_three_axis_angles(self):
        lines = self.convert("30 45.5 100")
        self.assertEqual(len(lines), len(self.POINTS))
        for line, p in zip(lines, self.POINTS):
            self.assertPointNear(line["end"], project(p, (30, 45.5, 100)), 1e-12)


class RejectedArguments(ModuleE2ETest):
    def test_usage_lines_and_no_new_drawing(self):
        doc = ezdxf.new("R2000")
        doc.modelspace().add_line((0, 0, 0), (1, 1, 1))
        doc.saveas(self.dir / "one.dxf")
        run = run_script(self.dir, ["(c:ozkpro 7)", "(c:ozkpro 30 45)", "DOCS", "QUIT"], [self.dir / "one.dxf"])
        self.assertHostOk(run)
        lines = run.lines()
        self.assertEqual(lines.count("Аргументы должны быть следующими:"), 2)
        self.assertIn("либо одно целое число - тип аксонометрии от 0 до 4 по порядку пунктов ГОСТ 2.317-69", lines)
        self.assertIn("либо три вещественных числа - углы для осей в градусах для X, Y, Z", lines)
        self.assertEqual(sum(1 for line in lines if line.lower().endswith(".dxf") and "one.dxf" not in line), 0)


if __name__ == "__main__":
    unittest.main()
