"""Drawings the module cannot draw whole: blocks that nest without end, host failures, pictures that
overflow, degenerate curves, attribute values, and a second copy of the module loaded beside the first."""

import os
import shutil
import unittest

import ezdxf

from module_e2e import (FIXTURES, ModuleE2ETest, audit_errors, of_class, project_kind, read_dump,
                        run_script)

ONE_PARTLY = "не обработан или обработан не полностью 1 элемент"


def partly_lines(run):
    """The report lines of entities converted only in part."""
    return [line for line in run.lines() if "не полностью" in line]


class BlocksThatNestWithoutEnd(ModuleE2ETest):
    def test_regression_a_block_inserting_itself_is_drawn_once(self):
        # The run recursed through explode until the host died of a segmentation fault.
        doc = ezdxf.new("R2000")
        block = doc.blocks.new("SELF")
        block.add_line((0, 0), (1, 0))
        block.add_blockref("SELF", (2, 0))
        doc.modelspace().add_blockref("SELF", (0, 0))
        doc.modelspace().add_line((0, 0, 0), (0, 0, 5))
        doc.saveas(self.dir / "self.dxf")
        run = run_script(self.dir, ["(c:ozkpro 0)", "DUMP out.json", "SAVEAS out.dxf", "QUIT"], [self.dir / "self.dxf"])
        self.assertHostOk(run)
        self.assertEqual(partly_lines(run), [ONE_PARTLY])
        lines = of_class(read_dump(self.dir / "out.json"), "AcDbLine")
        self.assertEqual(len(lines), 2, "the block's line once, and the line after the reference")
        self.assertEqual(audit_errors(self.dir / "out.dxf")[1], [])


class HostFailuresInTheMiddleOfARun(ModuleE2ETest):
    def write(self, name, add):
        doc = ezdxf.new("R2000")
        add(doc.modelspace())
        doc.saveas(self.dir / name)
        return self.dir / name

    def test_regression_a_failing_entity_is_counted_and_the_next_run_starts_clean(self):
        # Fitting the picture of this circle throws inside the host. The run stopped there, left model space
        # and the circle open, queued no zoom, and the next run reported this drawing's wipeout.
        def huge(msp):
            msp.add_wipeout([(0, 0), (1, 0), (1, 1)])
            msp.add_circle((0, 0), 1e155)
            msp.add_line((0, 0, 0), (1, 2, 3))

        def plain(msp):
            msp.add_line((0, 0, 0), (3, 2, 1))

        huge_path = self.write("huge.dxf", huge)
        plain_path = self.write("plain.dxf", plain)
        run = run_script(self.dir, ["(c:ozkpro 0)", "DUMP first.json", "DOC 1", "(c:ozkpro 0)", "DUMP second.json",
                                    "QUIT"], [plain_path, huge_path])
        self.assertHostOk(run)
        self.assertEqual(run.transcript.count("не обработано AcDbWipeout - 1 штук"), 1)
        self.assertEqual(partly_lines(run), [ONE_PARTLY])
        first_dump, second_dump = read_dump(self.dir / "first.json"), read_dump(self.dir / "second.json")
        first = of_class(first_dump, "AcDbLine")
        self.assertEqual(len(first), 1)
        self.assertPointNear(first[0]["end"], project_kind((1, 2, 3), 0), 1e-12)
        second = of_class(second_dump, "AcDbLine")
        self.assertEqual(len(second), 1)
        self.assertPointNear(second[0]["end"], project_kind((3, 2, 1), 0), 1e-12)
        # Each run queues its zoom, which runs unseen and stores the picture's extents.
        for dump, line in ((first_dump, first[0]), (second_dump, second[0])):
            self.assertPointNear(dump["drawing"]["extents"]["max"],
                                 [max(a, b) for a, b in zip(line["start"], line["end"])], 1e-9)
        self.assertNotIn("[All/Center/Dynamic/Extents/Previous/Scale/Window/Object]", run.transcript)

    def test_the_in_place_run_places_what_it_could_draw(self):
        def huge(msp):
            msp.add_circle((0, 0), 1e155)
            msp.add_line((0, 0, 0), (10, 0, 0))

        path = self.write("huge.dxf", huge)
        run = run_script(self.dir, ["(c:ozksdi 0)", "ALL", "", "100,100", "DUMP out.json", "QUIT"], [path])
        self.assertHostOk(run)
        self.assertIn("Укажите точку для центра аксонометрии:", " ".join(run.lines()))
        self.assertEqual(partly_lines(run), [ONE_PARTLY])
        lines = of_class(read_dump(self.dir / "out.json"), "AcDbLine")
        self.assertEqual(len(lines), 2)
        placed = lines[1]
        centre = [(a + b) / 2 for a, b in zip(placed["start"], placed["end"])]
        self.assertPointNear(centre, (100, 100, 0), 1e-9)

    def test_regression_a_picture_that_is_not_finite_is_not_written(self):
        # The line projected to -inf, and -inf was written into the saved drawing.
        path = self.write("far.dxf", lambda msp: (msp.add_line((0, 0, 0), (1.5e308, -1.5e308, 1.5e308)),
                                                  msp.add_line((0, 0, 0), (1, 1, 1))))
        run = run_script(self.dir, ["(c:ozkpro 0)", "SAVEAS out.dxf", "QUIT"], [path])
        self.assertHostOk(run)
        self.assertEqual(partly_lines(run), [ONE_PARTLY])
        text = (self.dir / "out.dxf").read_text(encoding="utf-8", errors="replace").lower()
        self.assertNotIn("inf", text.split())
        self.assertNotIn("nan", text.split())
        doc, errors = audit_errors(self.dir / "out.dxf")
        self.assertEqual(errors, [])
        self.assertEqual(len(doc.modelspace().query("LINE")), 1)


class NoJunkInThePicture(ModuleE2ETest):
    def test_regression_closed_polylines_and_degenerate_curves_add_nothing(self):
        # A closed polyline ending on its first vertex got a zero-length closing line, and each degenerate
        # curve became a spline of 21 identical points.
        doc = ezdxf.new("R2000")
        msp = doc.modelspace()
        ring = [(0, 0, 0), (4, 0, 0), (4, 4, 0), (0, 0, 0)]
        msp.add_polyline3d(ring, close=True)
        msp.add_polyline2d([p[:2] for p in ring], close=True)
        msp.add_lwpolyline([p[:2] for p in ring], close=True)
        msp.add_circle((1, 1), 0)
        msp.add_arc((1, 1), 0, 0, 90)
        msp.add_arc((1, 1), 3, 45, 45)
        doc.saveas(self.dir / "junk.dxf")
        run = run_script(self.dir, ["(c:ozkpro 0)", "DUMP out.json", "QUIT"], [self.dir / "junk.dxf"])
        self.assertHostOk(run)
        entities = read_dump(self.dir / "out.json")["entities"]
        self.assertEqual(len(entities), 9, "three lines for each polyline, nothing for the curves")
        for line in entities:
            self.assertEqual(line["class"], "AcDbLine")
            self.assertGreater(sum((a - b) ** 2 for a, b in zip(line["start"], line["end"])), 1.0)
        self.assertEqual(partly_lines(run), [])

    def test_regression_attribute_values_are_drawn_not_their_definitions(self):
        # The pieces of a reference are its block's definitions: the values "a", "b" and the Esperanto
        # labels came out as the definitions' defaults.
        cases = {
            "qcad_r2013_nested_block_attribs.dxf": ["a", "b"],
            "acadmac_r2000_example.dxf": ["valoro de la teksto en bloko", "valoro"],
        }
        for name, values in cases.items():
            with self.subTest(fixture=name):
                run = run_script(self.dir, ["(c:ozkpro 0)", "DUMP out.json", "QUIT"], [FIXTURES / name])
                self.assertHostOk(run)
                texts = [t["text"] for t in of_class(read_dump(self.dir / "out.json"), "AcDbText")]
                for value in values:
                    self.assertIn(value, texts)
                source = ezdxf.readfile(str(FIXTURES / name))
                defaults = {d.dxf.text for b in source.blocks if not b.name.lower().startswith("*model")
                            for d in b.query("ATTDEF") if not d.is_const} - set(values)
                self.assertFalse(defaults & set(texts), f"definition defaults drawn: {defaults & set(texts)}")


class SecondCopyOfTheModule(ModuleE2ETest):
    def test_regression_unloading_a_copy_leaves_the_functions_of_the_first(self):
        # Unloading ozkpro2.arx removed c:ozkpro, although ozkpro.arx was still loaded.
        copy = self.dir / "ozkpro2.arx"
        shutil.copyfile(os.environ["OZK_MODULE"], copy)
        doc = ezdxf.new("R2000")
        doc.modelspace().add_line((0, 0, 0), (1, 2, 3))
        doc.saveas(self.dir / "one.dxf")
        run = run_script(self.dir, [f"ARX Load {copy}", "ARX Unload ozkpro2", "ARX ?", "(c:ozkpro 0)",
                                    "DUMP out.json", "QUIT"], [self.dir / "one.dxf"])
        self.assertHostOk(run)
        self.assertNotIn("no function definition", run.transcript)
        lines = of_class(read_dump(self.dir / "out.json"), "AcDbLine")
        self.assertEqual(len(lines), 1)
        self.assertPointNear(lines[0]["end"], project_kind((1, 2, 3), 0), 1e-12)


class SdiAtUnload(ModuleE2ETest):
    def test_regression_a_refused_restore_says_why(self):
        # With the picture still open beside its source the host refuses SDI 1, and the unload said nothing.
        doc = ezdxf.new("R2000")
        doc.modelspace().add_line((0, 0, 0), (1, 2, 3))
        doc.saveas(self.dir / "one.dxf")
        run = run_script(self.dir, ["SDI 1", "(c:ozkpro 0)", "OK", "ARX Unload ozkpro", '(getvar "SDI")', "QUIT"],
                         [self.dir / "one.dxf"])
        self.assertHostOk(run)
        self.assertIn("Не удалось вернуть переменной SDI значение 1: открыто несколько документов. "
                      "Закройте лишние документы и задайте SDI вручную", run.lines())
        self.assertEqual([line for line in run.lines() if line in ("0", "1")][-1:], ["0"])


if __name__ == "__main__":
    unittest.main()
