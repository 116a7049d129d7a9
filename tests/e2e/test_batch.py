"""The batch converter ozkpro on drawings the tests write and on real ones: pictures checked with ezdxf,
failures that stop no other file, refusals that never touch an input, and the terminal progress."""

import math
import os
import pathlib
import pty
import re
import shutil
import subprocess
import unittest

import ezdxf

from module_e2e import FIXTURES, ModuleE2ETest, audit_errors, project, project_kind


def ozkpro():
    path = os.environ.get("OZKPRO")
    if not path:
        raise RuntimeError("OZKPRO must name the ozkpro program (ctest sets it)")
    return path


def run(args, cwd, timeout=300):
    return subprocess.run([ozkpro()] + [str(a) for a in args], cwd=cwd, capture_output=True, text=True,
                          encoding="utf-8", errors="replace", timeout=timeout, stdin=subprocess.DEVNULL)


def write_part(path, shift=0.0):
    """Lines on two layers, a circle, a text and a wipeout the module does not draw."""
    doc = ezdxf.new("R2000")
    doc.layers.add("Контур", color=3)
    doc.layers.add("Оси", color=1)
    msp = doc.modelspace()
    msp.add_line((shift, 0, 0), (shift + 10, 5, 2), dxfattribs={"layer": "Контур", "color": 5})
    msp.add_line((0, shift, 0), (0, shift, 7), dxfattribs={"layer": "Оси"})
    msp.add_circle((shift, 0, 0), 4, dxfattribs={"layer": "Контур"})
    msp.add_text("Деталь", dxfattribs={"insert": (1, 2, 3), "height": 2.5, "layer": "Оси"})
    msp.add_wipeout([(0, 0), (1, 0), (1, 1)])
    doc.saveas(path)


def lines_of(doc):
    return [e for e in doc.modelspace() if e.dxftype() == "LINE"]


class BatchTest(ModuleE2ETest):
    def assertPictureOf(self, out, shift, kind=0, angles=None):
        """The picture of write_part(shift): audited clean, both lines where the formula puts them."""
        doc, errors = audit_errors(out)
        self.assertEqual(errors, [], f"{out}: audit errors")
        lines = lines_of(doc)
        self.assertEqual(len(lines), 2, f"{out}: {[e.dxftype() for e in doc.modelspace()]}")
        to = (lambda p: project(p, angles)) if angles else (lambda p: project_kind(p, kind))
        self.assertPointNear(tuple(lines[0].dxf.start), to((shift, 0, 0)))
        self.assertPointNear(tuple(lines[0].dxf.end), to((shift + 10, 5, 2)))
        self.assertEqual(lines[0].dxf.layer, "Контур")
        self.assertEqual(lines[0].dxf.color, 5)
        kinds = sorted(e.dxftype() for e in doc.modelspace())
        self.assertEqual(kinds, ["LINE", "LINE", "SPLINE", "TEXT"])
        return doc


class ConversionTests(BatchTest):
    def test_several_drawings_in_parallel_into_a_folder(self):
        for i in range(4):
            write_part(self.dir / f"part{i}.dxf", shift=10.0 * i)
        result = run([f"part{i}.dxf" for i in range(4)] + ["-O", "pictures", "--jobs", "3"], self.dir)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        for i in range(4):
            self.assertPictureOf(self.dir / "pictures" / f"part{i}-axo.dxf", 10.0 * i)
            # The module's message, named by its file, and the summary line.
            self.assertIn(f"part{i}.dxf: не обработано AcDbWipeout - 1 штук", result.stdout)
            summary = [line for line in result.stdout.splitlines() if line.startswith(f"part{i}.dxf -> ")]
            self.assertEqual(len(summary), 1, result.stdout)
            self.assertRegex(summary[0], r": 5 entities in, 4 out, not drawn: AcDbWipeout 1, [0-9.]+ s$")
        self.assertIn("4 of 4 drawings converted", result.stdout)

    def test_kinds_angles_and_version(self):
        write_part(self.dir / "part.dxf", shift=3.0)
        for args, check in [
            (["--kind", "1"], dict(kind=1)),
            (["--kind", "4"], dict(kind=4)),
            (["--angles", "30,45.5,90"], dict(angles=(30.0, 45.5, 90.0))),
        ]:
            with self.subTest(args=args):
                result = run(["part.dxf", "-o", "out.dxf"] + args, self.dir)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertPictureOf(self.dir / "out.dxf", 3.0, **check)
        result = run(["part.dxf", "-o", "r2010.dxf", "--version", "r2010"], self.dir)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(ezdxf.readfile(str(self.dir / "r2010.dxf")).dxfversion, "AC1024")

    def test_dialog_settings_segments_and_mirror(self):
        # The dialog's segment field and mirror switch, with a kind ("Создать") and with axis angles
        # (the LISP form after the dialog's settings).
        write_part(self.dir / "part.dxf", shift=2.0)
        for args, angles in [
            (["--kind", "0"], (210.0, 330.0, 90.0)),
            (["--angles", "30,45.5,90"], (30.0, 45.5, 90.0)),
        ]:
            with self.subTest(args=args):
                result = run(["part.dxf", "-o", "out.dxf", "--segments", "4", "--mirror"] + args, self.dir)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertNotIn("команда отменена", result.stdout)
                doc = ezdxf.readfile(str(self.dir / "out.dxf"))
                line = lines_of(doc)[0]
                self.assertPointNear(tuple(line.dxf.end), project((12.0, 5, 2), angles, mirror=-1.0))
                splines = [e for e in doc.modelspace() if e.dxftype() == "SPLINE"]
                self.assertEqual(len(splines), 1)
                self.assertEqual(len(splines[0].fit_points), 5)
        result = run(["part.dxf", "-o", "plain.dxf", "--angles", "30,45.5,90"], self.dir)
        doc = ezdxf.readfile(str(self.dir / "plain.dxf"))
        self.assertEqual(len([e for e in doc.modelspace() if e.dxftype() == "SPLINE"][0].fit_points), 21)
        self.assertPointNear(tuple(lines_of(doc)[0].dxf.end), project((12.0, 5, 2), (30.0, 45.5, 90.0)))

    def test_select_layer_converts_only_its_entities(self):
        write_part(self.dir / "part.dxf")
        result = run(["part.dxf", "--select-layer", "оси"], self.dir)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotIn("found", result.stdout, "the selection's replies are not the module's messages")
        doc = ezdxf.readfile(str(self.dir / "part-axo.dxf"))
        self.assertEqual(sorted(e.dxftype() for e in doc.modelspace()), ["LINE", "TEXT"])
        self.assertEqual({e.dxf.layer for e in doc.modelspace()}, {"Оси"})
        self.assertPointNear(tuple(lines_of(doc)[0].dxf.end), project_kind((0, 0, 7), 0))
        self.assertRegex(result.stdout, r"part.dxf -> \S+: 5 entities in, 2 out, every class drawn")

        result = run(["part.dxf", "--select-layer", "Нет такого"], self.dir)
        self.assertEqual(result.returncode, 1)
        self.assertIn("no entity of model space is on the layers", result.stdout)

    def test_real_drawings(self):
        names = ["cad_r2013_nested_inserts.dxf", "ru_cp1251_r2000_uplus_mix.dxf", "acad_r12_layers_sample.dxf"]
        for name in names:
            shutil.copy(FIXTURES / name, self.dir / name)
        result = run(names + ["-O", "out"], self.dir)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        for name in names:
            out = self.dir / "out" / name.replace(".dxf", "-axo.dxf")
            doc, errors = audit_errors(out)
            self.assertEqual(errors, [], name)
            self.assertGreater(len(doc.modelspace()), 0, name)
            for e in doc.modelspace():
                if e.dxftype() == "LINE":
                    self.assertEqual(e.dxf.start.z, 0.0)

    def test_preview_shows_the_picture(self):
        # The picture of write_part: a blue line (colour 5) and a green circle (its layer's colour 3) on
        # the view's dark background.
        write_part(self.dir / "part.dxf")
        result = run(["part.dxf", "--preview", "part.png"], self.dir)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        from PIL import Image
        image = Image.open(self.dir / "part.png").convert("RGB")
        self.assertEqual(image.size, (1600, 1200))
        colours = {}
        for colour in image.getdata():
            colours[colour] = colours.get(colour, 0) + 1
        background = image.getpixel((0, 0))
        self.assertEqual(background, (33, 40, 48))
        self.assertEqual(image.getpixel((1599, 1199)), background)
        self.assertGreater(colours.get((0, 0, 255), 0), 100, "the blue line")
        self.assertGreater(colours.get((0, 255, 0), 0), 100, "the green circle")
        self.assertGreater(colours[background], 1600 * 1200 // 2)

        result = run(["part.dxf", "-o", "again.dxf", "--preview", "part.svg"], self.dir)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        svg = (self.dir / "part.svg").read_text(encoding="utf-8")
        self.assertIn("<svg", svg)
        self.assertIn("#0000ff", svg.lower())

    def test_quiet_prints_nothing_on_success(self):
        write_part(self.dir / "part.dxf")
        result = run(["part.dxf", "--quiet"], self.dir)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout + result.stderr, "")
        self.assertTrue((self.dir / "part-axo.dxf").exists())

    def test_progress_bar_on_a_terminal(self):
        for i in range(2):
            write_part(self.dir / f"p{i}.dxf")
        controller, terminal = pty.openpty()
        try:
            process = subprocess.run([ozkpro(), "p0.dxf", "p1.dxf", "--jobs", "1"], cwd=self.dir,
                                     stdout=subprocess.PIPE, stderr=terminal, stdin=subprocess.DEVNULL, timeout=300)
            os.close(terminal)
            terminal = -1
            shown = b""
            while True:
                try:
                    chunk = os.read(controller, 65536)
                except OSError:
                    break
                if not chunk:
                    break
                shown += chunk
        finally:
            if terminal >= 0:
                os.close(terminal)
            os.close(controller)
        self.assertEqual(process.returncode, 0)
        text = shown.decode("utf-8", "replace")
        self.assertRegex(text, r"\] 5/5 entities, 1/2 drawings")
        self.assertRegex(text, r"\] 10/10 entities, 2/2 drawings")
        self.assertNotIn("entities,", process.stdout.decode(), "the bar goes to the terminal only")


class FailureTests(BatchTest):
    def test_one_bad_file_stops_no_other(self):
        write_part(self.dir / "good.dxf")
        (self.dir / "broken.dxf").write_text("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n")
        empty = ezdxf.new("R2010")
        empty.saveas(self.dir / "empty.dxf")
        result = run(["broken.dxf", "good.dxf", "missing.dxf", "empty.dxf", "-O", "out"], self.dir)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertPictureOf(self.dir / "out" / "good-axo.dxf", 0.0)
        for name in ("broken", "missing", "empty"):
            self.assertFalse((self.dir / "out" / f"{name}-axo.dxf").exists(), name)
        self.assertRegex(result.stdout, r"broken.dxf: failed: broken.dxf:8: .+")
        self.assertRegex(result.stdout, r"missing.dxf: failed: .*missing.dxf")
        self.assertIn("empty.dxf: failed: nothing was drawn", result.stdout)
        self.assertIn("empty.dxf: Не найдено ни одного элемента!", result.stdout)
        self.assertIn("1 of 4 drawings converted", result.stdout)

        quiet = run(["broken.dxf", "good.dxf", "--quiet", "-O", "out2"], self.dir)
        self.assertEqual(quiet.returncode, 1)
        self.assertEqual(quiet.stdout, "")
        self.assertEqual(quiet.stderr.count("failed:"), 1, quiet.stderr)

    def test_bad_usage_is_refused_and_touches_no_file(self):
        write_part(self.dir / "a.dxf")
        write_part(self.dir / "b.dxf")
        write_part(self.dir / "b-axo.dxf")
        (self.dir / "sub").mkdir()
        write_part(self.dir / "sub" / "a.dxf")
        os.symlink("a.dxf", self.dir / "link.dxf")
        before = {p: p.read_bytes() for p in self.dir.rglob("*.dxf") if not p.is_symlink()}
        cases = [
            ([], "required"),
            (["a.dxf", "-o", "a.dxf"], "never written over"),
            (["a.dxf", "-o", "./sub/../a.dxf"], "never written over"),
            (["a.dxf", "-o", "link.dxf"], "never written over"),
            (["a.dxf", "b.dxf", "b-axo.dxf"], "never written over"),
            (["a.dxf", "b.dxf", "-o", "x.dxf"], "-O DIR"),
            (["a.dxf", "sub/a.dxf", "-O", "out"], "both be written"),
            (["a.dxf", "./a.dxf"], "given twice"),
            (["a.dxf", "--kind", "5"], "kind"),
            (["a.dxf", "--kind", "1", "--angles", "1,2,3"], "exclude"),
            (["a.dxf", "--angles", "30,45"], "three numbers"),
            (["a.dxf", "--version", "R14"], "R2018"),
            (["a.dxf", "--preview", "a.bmp"], ".png"),
            (["a.dxf", "b.dxf", "--preview", "a.png"], "one picture"),
            (["a.dxf", "--jobs", "0"], "jobs"),
            (["a.dxf", "--segments", "1001"], "4 to 1000"),
            (["a.dxf", "--segments", "3"], "4 to 1000"),
            (["a.dxf", "-o", "x.dxf", "-O", "out"], "exclude"),
        ]
        for args, why in cases:
            with self.subTest(args=args):
                result = run(args, self.dir)
                self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                self.assertIn(why, result.stderr)
        after = {p: p.read_bytes() for p in self.dir.rglob("*.dxf") if not p.is_symlink()}
        self.assertEqual(after, before)
        self.assertFalse((self.dir / "out").exists())

    def test_help_has_examples(self):
        result = run(["--help"], self.dir)
        self.assertEqual(result.returncode, 0)
        self.assertIn("Examples:", result.stdout)
        self.assertIn("--select-layer", result.stdout)


if __name__ == "__main__":
    unittest.main()
