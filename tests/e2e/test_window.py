"""The window on the offscreen platform: every real drawing opens and zooms to its extents, and the
screenshot test writes pictures of a drawing and of its isometric picture (into the build folder)."""
import os
import pathlib
import subprocess
import tempfile
import unittest

from png_pixels import ink, read_png

OZKHOST = os.environ.get("OZKHOST", "")
FIXTURES = pathlib.Path(os.environ.get("OZK_FIXTURES_DIR", ""))
ARTIFACTS = pathlib.Path(os.environ.get("OZK_ARTIFACTS_DIR", tempfile.gettempdir()))
BACKGROUND = (33, 40, 48)


def run_window(script_text, *drawings, timeout=120, extra=()):
    """Runs ozkhost with its window on the offscreen platform; (exit status, transcript)."""
    with tempfile.TemporaryDirectory() as tmp:
        script = pathlib.Path(tmp) / "job.scr"
        script.write_text(script_text, encoding="utf-8")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=tmp, HOME=tmp)
        proc = subprocess.run([OZKHOST, "--script", str(script)] + list(extra) + [str(d) for d in drawings],
                              capture_output=True, timeout=timeout, env=env)
    return proc.returncode, proc.stdout.decode("utf-8", "replace")


class WindowTests(unittest.TestCase):
    def test_every_real_drawing_opens_and_zooms_to_its_extents(self):
        drawings = sorted(FIXTURES.glob("*.dxf"))
        self.assertGreater(len(drawings), 10)
        ARTIFACTS.mkdir(parents=True, exist_ok=True)
        for drawing in drawings:
            with self.subTest(drawing=drawing.name):
                picture = ARTIFACTS / f"window-{drawing.stem}.png"
                picture.unlink(missing_ok=True)
                status, transcript = run_window(f"ZOOM E\nPNGOUT {picture}\nQUIT\n", drawing)
                self.assertEqual(status, 0, transcript)
                self.assertNotIn("ozkhost:", transcript)
                self.assertIn(f"Wrote {picture}", transcript)
                width, height, _ = read_png(picture)
                self.assertGreater(width, 100)
                self.assertGreater(height, 100)

    def test_screenshots_of_a_drawing_and_of_its_isometric_picture(self):
        ARTIFACTS.mkdir(parents=True, exist_ok=True)
        drawing = FIXTURES / "cad_r2013_nested_inserts.dxf"
        source, picture = ARTIFACTS / "screenshot-source.png", ARTIFACTS / "screenshot-isometric.png"
        for p in (source, picture):
            p.unlink(missing_ok=True)
        status, transcript = run_window(f"PNGOUT {source}\n(c:ozkpro 0)\nPNGOUT {picture}\nDOCS\nQUIT Y\n",
                                        drawing)
        self.assertEqual(status, 0, transcript)
        self.assertIn("* 2  Drawing", transcript, "the picture is the current, second drawing")
        _, _, source_rows = read_png(source)
        _, _, picture_rows = read_png(picture)
        # Both show a good deal of drawing, and not the same: the picture is the isometric view.
        self.assertGreater(ink(source_rows, BACKGROUND), 5000)
        self.assertGreater(ink(picture_rows, BACKGROUND), 5000)
        self.assertNotEqual(source_rows, picture_rows)

    # A drawing given to the window that could not be opened closed the window at once, with the
    # reason only on standard output.
    def test_a_drawing_that_cannot_be_opened_leaves_the_window_with_the_others(self):
        drawing = FIXTURES / "cad_r2013_nested_inserts.dxf"
        with tempfile.TemporaryDirectory() as tmp:
            missing = pathlib.Path(tmp) / "missing.dxf"
            status, transcript = run_window("DOCS\nQUIT\n", missing, drawing)
        self.assertEqual(status, 0, transcript)
        self.assertIn(f"ozkhost: {missing}", transcript)
        self.assertIn(drawing.name, transcript.split("DOCS", 1)[1], "the drawing that opened is there")


class LogTests(unittest.TestCase):
    # The log of a window session is what its command line showed, a line at a time; the run's
    # queued zoom leaves no prompt behind in it.
    def test_the_log_holds_the_command_line_as_shown_in_the_window_and_headless(self):
        drawing = FIXTURES / "cad_r2013_nested_inserts.dxf"
        for window in (True, False):
            with self.subTest(window=window), tempfile.TemporaryDirectory() as tmp:
                log = pathlib.Path(tmp) / "session.log"
                script = "(c:ozkpro 0)\nDOCS\nQUIT Y\n"
                if window:
                    status, transcript = run_window(script, drawing, extra=["--log", str(log)])
                else:
                    (pathlib.Path(tmp) / "job.scr").write_text(script, encoding="utf-8")
                    proc = subprocess.run([OZKHOST, "--no-gui", "--log", str(log), "--script",
                                           str(pathlib.Path(tmp) / "job.scr"), str(drawing)],
                                          capture_output=True, timeout=120, stdin=subprocess.DEVNULL,
                                          env=dict(os.environ, XDG_CONFIG_HOME=tmp))
                    status, transcript = proc.returncode, proc.stdout.decode("utf-8", "replace")
                self.assertEqual(status, 0, transcript)
                text = log.read_text(encoding="utf-8")
                self.assertEqual(text, transcript)
                lines = text.splitlines()
                self.assertIn("Command: (c:ozkpro 0)", lines)
                self.assertIn("Command: DOCS", lines[lines.index("Command: (c:ozkpro 0)"):])
                self.assertIn("* 2  Drawing1.dxf", text)
                self.assertNotIn("Command: ", lines, "no empty prompt is left for the queued zoom")

    def test_a_log_never_writes_over_a_drawing(self):
        with tempfile.TemporaryDirectory() as tmp:
            drawing = pathlib.Path(tmp) / "plan.dxf"
            drawing.write_bytes((FIXTURES / "cad_r2013_nested_inserts.dxf").read_bytes())
            before = drawing.read_bytes()
            proc = subprocess.run([OZKHOST, "--no-gui", "--log", str(drawing), str(drawing)],
                                  capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
            self.assertEqual(proc.returncode, 2)
            self.assertIn(b"the log never writes over one", proc.stdout)
            self.assertEqual(drawing.read_bytes(), before)


if __name__ == "__main__":
    unittest.main()
