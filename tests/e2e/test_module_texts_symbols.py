"""Texts in their planes and blocks as symbols, end to end: a drawing written with ezdxf, converted by
the host through (ozkpro-option ...) and by the batch converter's flags, read back and audited."""

import math
import subprocess
import os
import unittest

import ezdxf

from module_e2e import ModuleE2ETest, audit_errors, project_kind, run_script


def write_scheme(path):
    """A pipe with a valve (a block with an attribute), a riser block drawn in 3D, a grid of gauges,
    and two notes: one on the floor, one on a wall facing +X."""
    doc = ezdxf.new("R2000")
    doc.layers.add("Арматура", color=1)
    doc.layers.add("Трубы", color=5)
    valve = doc.blocks.new("VALVE", base_point=(0, 0, 0))
    valve.add_line((-2, -1, 0), (2, 1, 0), dxfattribs={"layer": "Арматура"})
    valve.add_line((-2, 1, 0), (2, -1, 0), dxfattribs={"layer": "Арматура"})
    valve.add_line((-2, -1, 0), (-2, 1, 0), dxfattribs={"color": 0})
    valve.add_attdef("DN", (0, 2, 0), dxfattribs={"height": 1.5})
    riser = doc.blocks.new("RISER")
    riser.add_line((0, 0, 0), (0, 0, 30), dxfattribs={"layer": "Трубы"})
    gauge = doc.blocks.new("GAUGE")
    gauge.add_circle((0, 0, 0), 1.0)

    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (40, 0, 0), dxfattribs={"layer": "Трубы"})
    ref = msp.add_blockref("VALVE", (20, 0, 0), dxfattribs={"layer": "Арматура", "rotation": 30})
    ref.add_auto_attribs({"DN": "Ду 25"})
    msp.add_blockref("RISER", (40, 0, 0))
    grid = msp.add_blockref("GAUGE", (0, 10, 5))
    grid.grid(size=(2, 3), spacing=(6, 4))  # two rows 6 apart, three columns 4 apart
    msp.add_text("Пол", dxfattribs={"insert": (5, 5, 0), "height": 2.0, "rotation": 90})
    msp.add_text("Стена", dxfattribs={"insert": (0, 5, 5), "height": 2.0, "extrusion": (1, 0, 0)})
    doc.saveas(path)


def angle_of(v):
    a = math.degrees(math.atan2(v[1], v[0]))
    return a + 360.0 if a < 0 else a


def vector(a, b):
    return tuple(q - p for p, q in zip(a, b))


class TextsAndSymbols(ModuleE2ETest):
    def check_picture(self, out):
        doc, errors = audit_errors(out)
        self.assertEqual(errors, [])
        msp = doc.modelspace()
        inserts = msp.query("INSERT")
        by_block = {}
        for insert in inserts:
            by_block.setdefault(insert.dxf.name, []).append(insert)
        self.assertEqual(sorted(by_block), ["GAUGE", "VALVE"], "the riser is 3D and taken apart")
        self.assertEqual(len(by_block["GAUGE"]), 6, "one symbol per cell")
        self.assertEqual(len(msp.query("MINSERT")), 0)

        # The valve: at its projected point, turned along the picture of its X axis, unsheared.
        valve, = by_block["VALVE"]
        self.assertTrue(all(math.isclose(a, b, abs_tol=1e-9) for a, b in
                            zip(valve.dxf.insert, project_kind((20, 0, 0), 0))))
        x_axis = (math.cos(math.radians(30)), math.sin(math.radians(30)), 0)
        self.assertAlmostEqual(valve.dxf.rotation, angle_of(project_kind(x_axis, 0)), places=9)
        self.assertEqual((valve.dxf.xscale, valve.dxf.yscale), (1.0, 1.0))
        self.assertEqual(valve.dxf.layer, "Арматура")
        attribs = valve.attribs
        self.assertEqual([(a.dxf.tag, a.dxf.text) for a in attribs], [("DN", "Ду 25")])
        # The copied definition is the source's, entity for entity.
        block = doc.blocks.get("VALVE")
        self.assertEqual([e.dxftype() for e in block], ["LINE", "LINE", "LINE", "ATTDEF"])
        self.assertEqual(tuple(block.query("LINE")[0].dxf.end), (2.0, 1.0, 0.0))
        self.assertEqual(block.query("LINE")[2].dxf.color, 0)
        self.assertIsNotNone(doc.layers.get("Арматура"))

        # The gauges: the grid's cells projected.
        cells = sorted(tuple(round(c, 9) for c in g.dxf.insert) for g in by_block["GAUGE"])
        want = sorted(tuple(round(c, 9) for c in project_kind((4 * col, 10 + 6 * row, 5), 0))
                      for row in range(2) for col in range(3))
        self.assertEqual(cells, want)
        riser_end = project_kind((40, 0, 30), 0)
        self.assertTrue(any(all(math.isclose(a, b, abs_tol=1e-9) for a, b in zip(line.dxf.end, riser_end))
                            for line in msp.query("LINE")))

        # The notes lie in their planes: on the floor along Y, and on the wall facing +X.
        texts = {t.dxf.text: t for t in msp.query("TEXT")}
        self.assertEqual(sorted(texts), ["Пол", "Стена"])
        floor, wall = texts["Пол"], texts["Стена"]
        self.assertAlmostEqual(floor.dxf.rotation, 330.0, places=9)
        self.assertAlmostEqual(floor.dxf.oblique, 30.0, places=9)
        self.assertAlmostEqual(floor.dxf.height, 2.0 * math.cos(math.radians(30)), places=9)
        self.assertAlmostEqual(wall.dxf.rotation, 330.0, places=9)
        self.assertAlmostEqual(wall.dxf.oblique, -30.0, places=9)
        self.assertEqual(floor.dxf.get("text_generation_flag", 0), 0)

    def test_host_draws_texts_in_their_planes_and_blocks_as_symbols(self):
        write_scheme(self.dir / "scheme.dxf")
        run = run_script(self.dir, ['(ozkpro-option "texts" "plane")', '(ozkpro-option "blocks" "symbol")',
                                    "(c:ozkpro 0)", "SAVEAS out.dxf", "QUIT"], [self.dir / "scheme.dxf"])
        self.assertHostOk(run)
        self.check_picture(self.dir / "out.dxf")

    def test_batch_converter_flags_draw_the_same(self):
        write_scheme(self.dir / "scheme.dxf")
        run = subprocess.run([os.environ["OZKPRO"], "scheme.dxf", "-o", "out.dxf", "--texts", "plane",
                              "--blocks", "symbol"], cwd=self.dir, capture_output=True, text=True, timeout=120,
                             stdin=subprocess.DEVNULL)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.check_picture(self.dir / "out.dxf")


if __name__ == "__main__":
    unittest.main()
