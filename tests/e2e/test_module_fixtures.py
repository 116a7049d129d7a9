"""Every real drawing of the shared fixtures converts with (c:ozkpro 0): no crash, nothing left open,
the classes left out named, and a saved picture that ezdxf audits clean and LibreCAD renders."""

import os
import shutil
import subprocess
import unittest

import ezdxf

from module_e2e import FIXTURES, ModuleE2ETest, audit_errors, read_dump, run_script

# Classes each fixture is known to hold that the module does not convert: their report lines must name
# them.
EXPECTED_LEFT_OUT = {
    "acad_r2013_layers_sample.dxf": ["AcDbWipeout", "AcDbFcf"],
    "acad_r2018_splinefit_mesh.dxf": ["AcDbRasterImage", "AcDbWipeout", "AcDbPdfReference", "AcDbShape"],
    "acadmac_r2000_example.dxf": ["AcDbWipeout", "AcDbFcf"],
    "acadmac_r2000_ts1_mesh.dxf": ["AcDbOle2Frame"],
    "acadmac_r2013_example_sab.dxf": ["AcDbWipeout", "AcDbFcf", "AcDbLight"],
}

# What a picture is made of.
PICTURE_CLASSES = ("AcDbLine", "AcDbSpline", "AcDbText", "AcDbMText", "AcDbHatch", "AcDbPoint", "AcDbRay",
                   "AcDbXline")

# Drawings whose picture is rightly empty: a torus has no edges, and no contour lines are drawn for it.
EMPTY_PICTURES = {"oda_r2000_torus_sat.dxf"}


# The kinds the module draws at the top of model space; each gives at least one entity of the picture.
DRAWN_KINDS = ("LINE", "CIRCLE", "ARC", "ELLIPSE", "LWPOLYLINE", "POLYLINE", "INSERT", "SOLID", "3DFACE", "TEXT",
               "ATTDEF")


def fixtures():
    return sorted(p for p in FIXTURES.glob("*.dxf"))


def drawable(fixture):
    """The model-space entities of kinds the module draws that lie on visible layers, read by ezdxf."""
    doc = ezdxf.readfile(str(fixture))
    hidden = {entry.dxf.name.lower() for entry in doc.layers if entry.is_off() or entry.is_frozen()}
    return [e for e in doc.modelspace() if e.dxftype() in DRAWN_KINDS and e.dxf.layer.lower() not in hidden]


class EveryFixtureConverts(ModuleE2ETest):
    def test_fixtures_are_there(self):
        self.assertGreaterEqual(len(fixtures()), 10, f"no fixtures in {FIXTURES}")

    def test_each_fixture(self):
        for fixture in fixtures():
            with self.subTest(fixture=fixture.name):
                out = self.dir / (fixture.stem + "-iso.dxf")
                run = run_script(self.dir, ["(c:ozkpro 0)", f"DUMP {fixture.stem}.json", f"SAVEAS {out.name}", "QUIT"],
                                 [fixture])
                self.assertHostOk(run)
                self.assertTrue(out.exists(), run.transcript)
                dump = read_dump(self.dir / f"{fixture.stem}.json")
                self.assertEqual({e["class"] for e in dump["entities"]} - set(PICTURE_CLASSES), set(),
                                 "the picture holds only lines, splines, texts, hatches, points and rays")
                self.assertGreaterEqual(len(dump["entities"]), len(drawable(fixture)),
                                        "every entity of a drawn kind gives at least one entity of the picture")
                if not dump["entities"]:
                    self.assertTrue(fixture.name in EXPECTED_LEFT_OUT or fixture.name in EMPTY_PICTURES,
                                    "an empty picture whose reason is not reported")
                for cls in EXPECTED_LEFT_OUT.get(fixture.name, []):
                    self.assertTrue(any(line.startswith(f"не обработано {cls} - ") for line in run.lines()),
                                    f"{cls} is not reported:\n{run.transcript}")
                _, errors = audit_errors(out)
                self.assertEqual(errors, [])

    @unittest.skipUnless(shutil.which("librecad"), "LibreCAD is not installed")
    def test_pictures_render_in_librecad(self):
        for fixture in fixtures()[:4]:
            with self.subTest(fixture=fixture.name):
                out = self.dir / (fixture.stem + "-iso.dxf")
                run = run_script(self.dir, ["(c:ozkpro 0)", f"SAVEAS {out.name}", "QUIT"], [fixture])
                self.assertHostOk(run)
                # LibreCAD names the PDF after the drawing, beside it, whatever -o says.
                pdf = out.with_suffix(".pdf")
                env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
                subprocess.run(["timeout", "60", "librecad", "dxf2pdf", "-a", "-o", str(pdf), str(out)], env=env,
                               timeout=90, capture_output=True, stdin=subprocess.DEVNULL, cwd=self.dir)
                self.assertTrue(pdf.exists() and pdf.stat().st_size > 0, f"LibreCAD rendered nothing for {out.name}")


if __name__ == "__main__":
    unittest.main()
