"""Pictures without a window: PNGOUT and EXPORTPDF of the host and the batch converter's preview,
on paper and off it, read back with poppler (pdfinfo, pdftocairo) and the PNG reader."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import ezdxf

from png_pixels import read_png
from test_host import run_host

OZKPRO = os.environ["OZKPRO"]

# A4 and A3 in PostScript points.
A4_PORTRAIT = (595.28, 841.89)
A3_LANDSCAPE = (1190.55, 841.89)
MM = 72.0 / 25.4


def page_size(path):
    """The first page's width and height in points, as pdfinfo reads them."""
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, timeout=60, check=True).stdout
    m = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info)
    return float(m.group(1)), float(m.group(2))


def stroke_widths(path):
    """The widths of the stroked paths of the PDF's vector content, in points, by pdftocairo's SVG."""
    svg = subprocess.run(["pdftocairo", "-svg", path, "-"], capture_output=True, text=True, timeout=60,
                         check=True).stdout
    widths = []
    for style, scale in re.findall(r'<path style="[^"]*?stroke-width:([\d.]+);[^>]*?transform="matrix\(([\d.]+),', svg):
        widths.append(float(style) * float(scale))
    return widths


def small_drawing(path):
    """A 200 x 100 mm frame: a 0.5 mm line, a 0.25 mm (default) one, and a colour 7 text."""
    doc = ezdxf.new("R2010", units=4)
    msp = doc.modelspace()
    msp.add_line((0, 0), (200, 0), dxfattribs={"lineweight": 50, "color": 7})
    msp.add_line((0, 100), (200, 100), dxfattribs={"color": 1})
    msp.add_line((0, 0), (0, 100), dxfattribs={"color": 1})
    msp.add_line((200, 0), (200, 100), dxfattribs={"color": 1})
    msp.add_text("Ø50", dxfattribs={"height": 10, "insert": (50, 50), "color": 7})
    doc.saveas(path)


class PictureCommandTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="ozkhost-pictures-")
        cls.drawing = os.path.join(cls.dir, "frame.dxf")
        small_drawing(cls.drawing)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def run_script(self, script):
        proc = run_host(self.dir, script, [self.drawing])
        self.assertEqual(proc.returncode, 0, proc.stdout[-2000:])
        return proc

    def test_exportpdf_asks_file_paper_orientation_and_scale_in_that_order(self):
        cases = [
            # answers, page size in points
            (["A4", "Portrait", "Fit"], A4_PORTRAIT),
            (["", "", ""], A3_LANDSCAPE),  # the defaults: A3, landscape, fitted
            (["Extents", "Landscape", "1:2"], ((100 + 10) * MM, (50 + 10) * MM)),  # the frame at 1:2, 5 mm around
        ]
        for answers, size in cases:
            with self.subTest(answers=answers):
                pdf = os.path.join(self.dir, "frame-%s.pdf" % "-".join(a.replace(":", "") or "default" for a in answers))
                proc = self.run_script("EXPORTPDF\n" + pdf + "\n" + "\n".join(answers) + "\n")
                prompts = re.findall(r"^(PDF file name|Paper|Orientation|Scale)", proc.stdout, re.M)
                self.assertEqual(prompts, ["PDF file name", "Paper", "Orientation", "Scale"])
                self.assertIn("Wrote " + pdf, proc.stdout)
                width, height = page_size(pdf)
                self.assertAlmostEqual(width, size[0], delta=1.0)
                self.assertAlmostEqual(height, size[1], delta=1.0)

    def test_pdf_is_vector_with_true_lineweights(self):
        pdf = os.path.join(self.dir, "weights.pdf")
        self.run_script(f"EXPORTPDF {pdf} Extents Landscape 1:1\n")
        widths = stroke_widths(pdf)
        self.assertGreater(len(widths), 0, "the lines are vector paths")
        # On paper lineweights are true: 0.5 mm and the default 0.25 mm, in points.
        self.assertTrue(any(abs(w - 0.5 * MM) < 0.05 for w in widths), widths)
        self.assertTrue(any(abs(w - 0.25 * MM) < 0.05 for w in widths), widths)

    def test_pngout_without_a_window_draws_the_extents_with_its_background(self):
        dark, light, sheet = (os.path.join(self.dir, n) for n in ("dark.png", "light.png", "sheet.png"))
        self.run_script(f"PNGOUT Background Dark {dark}\nPNGOUT Background Light {light}\n"
                        f"PNGOUT Paper A4 Landscape Fit {sheet}\n")
        w, h, rows = read_png(dark)
        self.assertEqual((w, h), (1600, 1200))
        self.assertEqual(rows[0][0], (33, 40, 48), "the dark background")
        _, _, light_rows = read_png(light)
        self.assertEqual(light_rows[0][0], (255, 255, 255), "the light background")
        # Colour 7 is white on the dark background and black on the light one: the bottom line.
        dark_ink = {p for row in rows for p in row} - {(33, 40, 48)}
        light_ink = {p for row in light_rows for p in row} - {(255, 255, 255)}
        self.assertIn((255, 255, 255), dark_ink)
        self.assertIn((0, 0, 0), light_ink)
        sw, sh, sheet_rows = read_png(sheet)
        self.assertAlmostEqual(sw / sh, 297 / 210, delta=0.01, msg="an A4 landscape sheet")
        self.assertEqual(sheet_rows[0][0], (255, 255, 255), "paper is white")

    def test_pdf_refuses_another_extension_and_the_drawings_own_file(self):
        proc = run_host(self.dir, f"EXPORTPDF {self.dir}/frame.png A4 Portrait Fit\n", [self.drawing])
        self.assertIn("EXPORTPDF writes a .pdf file", proc.stdout + proc.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "frame.png")))
        proc = run_host(self.dir, f"PNGOUT {self.drawing}\n", [self.drawing])
        self.assertIn("is the file of the open drawing", proc.stdout + proc.stderr)
        self.assertGreater(os.path.getsize(self.drawing), 1000, "the drawing is untouched")

    def test_batch_preview_writes_a_pdf_on_its_sheet(self):
        out = os.path.join(self.dir, "frame-axo.dxf")
        pdf = os.path.join(self.dir, "frame-axo.pdf")
        proc = subprocess.run([OZKPRO, self.drawing, "-o", out, "--preview", pdf, "--paper", "A4",
                               "--orientation", "portrait"], capture_output=True, text=True, timeout=120)
        self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
        width, height = page_size(pdf)
        self.assertAlmostEqual(width, A4_PORTRAIT[0], delta=1.0)
        self.assertAlmostEqual(height, A4_PORTRAIT[1], delta=1.0)
        self.assertGreater(len(stroke_widths(pdf)), 0)


if __name__ == "__main__":
    unittest.main()
