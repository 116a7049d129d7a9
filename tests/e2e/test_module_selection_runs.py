"""(c:ozksel k) and (c:ozksdi k): picked selections, the cancel message, the in-place drag and its cancel."""

import unittest

import ezdxf

from module_e2e import ModuleE2ETest, of_class, project_kind, read_dump, run_script


def write_boxes(path):
    """Two squares of lines: one around (0..10, 0..10), one far away around (100..110, 0..10)."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for x0 in (0, 100):
        corners = [(x0, 0, 0), (x0 + 10, 0, 0), (x0 + 10, 10, 0), (x0, 10, 0)]
        for i in range(4):
            msp.add_line(corners[i], corners[(i + 1) % 4])
    doc.saveas(path)


def extents_centre(lines):
    xs = [p[0] for line in lines for p in (line["start"], line["end"])]
    ys = [p[1] for line in lines for p in (line["start"], line["end"])]
    return ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, 0.0)


class OzkselIntoNewDrawing(ModuleE2ETest):
    def test_only_the_picked_entities_are_converted(self):
        write_boxes(self.dir / "boxes.dxf")
        run = run_script(self.dir, ["(c:ozksel 2)", "W -1,-1 11,11", "", "DUMP out.json", "QUIT"],
                         [self.dir / "boxes.dxf"])
        self.assertHostOk(run)
        lines = of_class(read_dump(self.dir / "out.json"), "AcDbLine")
        self.assertEqual(len(lines), 4)
        self.assertPointNear(lines[0]["start"], project_kind((0, 0, 0), 2), 1e-12)
        self.assertPointNear(lines[0]["end"], project_kind((10, 0, 0), 2), 1e-12)

    def test_cancelled_selection_prints_the_cancel_message_and_creates_no_drawing(self):
        write_boxes(self.dir / "boxes.dxf")
        run = run_script(self.dir, ["(c:ozksel 0)", "^C", "DUMP out.json", "QUIT"], [self.dir / "boxes.dxf"])
        self.assertHostOk(run)
        self.assertIn("команда отменена", run.lines())
        dump = read_dump(self.dir / "out.json")
        self.assertEqual(len(of_class(dump, "AcDbLine")), 8, "the source is still the current drawing, unchanged")


class OzksdiInPlace(ModuleE2ETest):
    def setUp(self):
        super().setUp()
        write_boxes(self.dir / "boxes.dxf")

    def dragged(self, answers, before=(), window="W -1,-1 11,11"):
        run = run_script(self.dir, list(before) + ["(c:ozksdi 0)", window, ""] + answers +
                         ["DUMP out.json", "QUIT"], [self.dir / "boxes.dxf"])
        self.assertHostOk(run)
        return run, of_class(read_dump(self.dir / "out.json"), "AcDbLine")

    def test_picked_point_places_the_centre_of_the_picture(self):
        run, lines = self.dragged(["200,50"])
        self.assertIn("Укажите точку для центра аксонометрии:", " ".join(run.lines()))
        self.assertEqual(len(lines), 12)
        picture = lines[8:]
        self.assertPointNear(extents_centre(picture), (200, 50, 0), 1e-9)
        # a translation of the projected square: its sides keep their projected directions
        offset = [a - b for a, b in zip(picture[0]["start"], project_kind((0, 0, 0), 0))]
        for line, (p, q) in zip(picture, [((0, 0, 0), (10, 0, 0)), ((10, 0, 0), (10, 10, 0)),
                                          ((10, 10, 0), (0, 10, 0)), ((0, 10, 0), (0, 0, 0))]):
            self.assertPointNear(line["start"], [a + d for a, d in zip(project_kind(p, 0), offset)], 1e-9)
            self.assertPointNear(line["end"], [a + d for a, d in zip(project_kind(q, 0), offset)], 1e-9)

    def test_picked_point_in_a_user_coordinate_system_is_honoured(self):
        # The window and the picked point are given in the user system, whose origin is world (50, 5).
        _, lines = self.dragged(["10,20"], before=["UCS Origin 50,5,0"], window="W -51,-6 -39,6")
        self.assertPointNear(extents_centre(lines[8:]), (60, 25, 0), 1e-9)

    def test_cancelled_drag_leaves_the_drawing_as_it_was(self):
        run, lines = self.dragged(["^C"])
        self.assertEqual(len(lines), 8)
        dump = read_dump(self.dir / "out.json")
        self.assertEqual(len(dump["entities"]), 8)

    def test_selection_with_no_output_shows_no_drag_prompt(self):
        doc = ezdxf.new("R2000")
        doc.modelspace().add_wipeout([(0, 0), (1, 0), (1, 1)])
        doc.saveas(self.dir / "wipeout.dxf")
        run = run_script(self.dir, ["(c:ozksdi 0)", "ALL", "", "DUMP out.json", "QUIT"], [self.dir / "wipeout.dxf"])
        self.assertHostOk(run)
        self.assertNotIn("Укажите точку для центра аксонометрии:", run.transcript)
        self.assertIn("не обработано AcDbWipeout - 1 штук", run.lines())
        self.assertEqual(len(read_dump(self.dir / "out.json")["entities"]), 1)

    def test_works_in_single_document_mode_without_asking(self):
        run, lines = self.dragged(["0,0"], before=["SDI 1"])
        self.assertEqual(len(lines), 12)
        self.assertNotIn("SDI должна быть равна 0", run.transcript)


if __name__ == "__main__":
    unittest.main()
