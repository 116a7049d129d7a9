"""Every kind a user draws, on the real drawings: with the option kinds all each kind is drawn as the
kinds basic run counts it, the report names only the classes left out, and block pieces on layer 0
and ByBlock show their reference's layer and colour; curves exact draws ellipses."""

import collections
import re
import unittest

import ezdxf

from module_e2e import FIXTURES, ModuleE2ETest, audit_errors, read_dump, run_script

# One real drawing per kind, with the class the kind reports.
KIND_FIXTURES = [
    ("AcDbHatch", "acad_r2013_layers_sample.dxf"),
    ("AcDbMText", "ru_cp1251_r2000_uplus_mix.dxf"),
    ("AcDbPoint", "acad_r12_layers_sample.dxf"),
    ("AcDbRotatedDimension", "acad_r2013_layers_sample.dxf"),
    ("AcDbLeader", "acadmac_r2000_ts1_mesh.dxf"),
    ("AcDbMLeader", "acad_r2018_uncommon_sab.dxf"),
    ("AcDbTable", "acadmac_r2000_ts1_mesh.dxf"),
    ("AcDbTrace", "acadmac_r2000_ts1_mesh.dxf"),
    ("AcDbMline", "acad_r2013_layers_sample.dxf"),
    ("AcDbSubDMesh", "acad_r2018_splinefit_mesh.dxf"),
    ("AcDbPolyFaceMesh", "acadmac_r2000_example.dxf"),
    ("AcDbSpline", "acad_r2018_splinefit_mesh.dxf"),
    ("AcDbRay", "acad_r2018_uncommon_sab.dxf"),
    ("AcDbXline", "acad_r2018_uncommon_sab.dxf"),
]

# Kinds that come out as one entity of their own class each.
ONE_TO_ONE = {"AcDbHatch", "AcDbRay", "AcDbXline"}

REPORT = re.compile(r"^не обработано (\S+) - (\d+) штук$")


def reported(run):
    return {m.group(1): int(m.group(2)) for m in (REPORT.match(line) for line in run.lines()) if m}


class EveryKindOnRealDrawings(ModuleE2ETest):
    def picture(self, fixture, kinds):
        dump = self.dir / f"{fixture.stem}-{kinds}.json"
        run = run_script(self.dir, [f'(ozkpro-option "kinds" "{kinds}")', "(c:ozkpro 0)", f"DUMP {dump.name}", "QUIT"],
                         [fixture])
        self.assertHostOk(run)
        return run, read_dump(dump)

    def test_each_kind_is_drawn_as_basic_counts_it(self):
        runs = {}
        for cls, name in KIND_FIXTURES:
            with self.subTest(kind=cls, fixture=name):
                if name not in runs:
                    fixture = FIXTURES / name
                    runs[name] = (self.picture(fixture, "basic"), self.picture(fixture, "all"))
                (basic_run, basic), (all_run, drawn) = runs[name]
                counted = reported(basic_run).get(cls, 0)
                self.assertGreater(counted, 0, f"{name} holds no {cls}:\n{basic_run.transcript}")
                self.assertNotIn(cls, reported(all_run), all_run.transcript)
                classes = collections.Counter(e["class"] for e in drawn["entities"])
                if cls in ONE_TO_ONE:
                    self.assertEqual(classes[cls], counted)
                elif cls in ("AcDbMText", "AcDbPoint"):
                    # Dimensions and tables draw theirs too.
                    self.assertGreaterEqual(classes[cls], counted)
                self.assertGreater(len(drawn["entities"]), len(basic["entities"]))

    def test_a_services_plan_keeps_its_colours_layers_notes_and_fills(self):
        # Used to go wrong: instrument bubbles (blocks inserted on a red layer, their pieces on layer 0
        # and ByBlock) came out white on layer 0, and the notes and fills were left out.
        doc = ezdxf.new("R2010")
        doc.layers.add("КИП", color=1)
        doc.styles.add("ГОСТ", font="isocpeur.ttf")
        bubble = doc.blocks.new("BUBBLE")
        bubble.add_circle((0, 0), 4, dxfattribs={"layer": "0", "color": 0})
        bubble.add_line((-4, 0), (4, 0), dxfattribs={"layer": "0", "color": 0})
        pump = doc.blocks.new("PUMP")
        pump.add_circle((0, 0), 5, dxfattribs={"layer": "0"})
        fill = pump.add_hatch(color=0, dxfattribs={"layer": "0"})
        fill.paths.add_polyline_path([(-3, -3), (3, -3), (0, 4)], is_closed=True)
        msp = doc.modelspace()
        for i in range(3):
            msp.add_blockref("BUBBLE", (20 * i, 0), dxfattribs={"layer": "КИП"})
        msp.add_blockref("PUMP", (0, 40), dxfattribs={"layer": "КИП", "color": 3})
        msp.add_mtext("ОБЩИЕ ДАННЫЕ\\PСистема В1", dxfattribs={"style": "ГОСТ", "char_height": 3.5,
                                                              "insert": (0, 80)})
        source = self.dir / "plan.dxf"
        doc.saveas(source)
        out = self.dir / "plan-iso.dxf"
        run = run_script(self.dir, ["(c:ozkpro 0)", "DUMP plan.json", f"SAVEAS {out.name}", "QUIT"], [source])
        self.assertHostOk(run)
        self.assertEqual(reported(run), {}, run.transcript)
        dump = read_dump(self.dir / "plan.json")
        pieces = [e for e in dump["entities"] if e["class"] in ("AcDbLine", "AcDbSpline")]
        self.assertGreaterEqual(len(pieces), 3 * 2 + 1)
        self.assertTrue(all(e["layer"] == "КИП" for e in pieces), {e["layer"] for e in pieces})
        # The bubbles' ByBlock pieces take their references' ByLayer, which is the red layer's; the pump's
        # circle is ByLayer itself, on the layer it now is on.
        self.assertEqual({e["color"] for e in pieces}, {256})
        hatches = [e for e in dump["entities"] if e["class"] == "AcDbHatch"]
        self.assertEqual(len(hatches), 1)
        self.assertEqual((hatches[0]["layer"], hatches[0]["color"], hatches[0]["solidFill"]), ("КИП", 3, True))
        notes = [e for e in dump["entities"] if e["class"] == "AcDbMText"]
        self.assertEqual(len(notes), 1)
        self.assertEqual(notes[0]["style"], "ГОСТ")
        result, errors = audit_errors(out)
        self.assertEqual(errors, [])
        self.assertEqual(result.styles.get("ГОСТ").dxf.font, "isocpeur.ttf")

    def test_curves_exact_draws_ellipses(self):
        doc = ezdxf.new("R2010")
        msp = doc.modelspace()
        msp.add_circle((0, 0), 5)
        msp.add_arc((0, 0), 5, 0, 90)
        msp.add_lwpolyline([(0, 0, 0, 0, 1.0), (10, 0, 0, 0, 0)], format="xyseb")
        source = self.dir / "curves.dxf"
        doc.saveas(source)
        run = run_script(self.dir, ['(ozkpro-option "curves" "exact")', "(c:ozkpro 0)", "DUMP c.json", "QUIT"],
                         [source])
        self.assertHostOk(run)
        classes = collections.Counter(e["class"] for e in read_dump(self.dir / "c.json")["entities"])
        self.assertEqual(classes, {"AcDbEllipse": 3})


if __name__ == "__main__":
    unittest.main()
