"""A session's work kept: undo and redo of what commands change, saving in the drawing's own version,
and the questions every way out asks about unsaved changes, as scripts answer them."""
import os
import shutil
import subprocess
import unittest

import ezdxf

from module_e2e import FIXTURES, ModuleE2ETest, read_dump, run_script

# An in-place picture of the whole drawing, placed at the origin.
IN_PLACE = ["(c:ozksdi 0)", "ALL", "", "0,0"]


class SessionE2ETest(ModuleE2ETest):
    def setUp(self):
        super().setUp()
        self.drawing = self.dir / "plan.dxf"  # an R2000 drawing of another program's
        shutil.copy(FIXTURES / "acadmac_r2000_example.dxf", self.drawing)
        self.count = len(ezdxf.readfile(self.drawing).modelspace())

    def entities(self, dump_name):
        return len(read_dump(self.dir / dump_name)["entities"])


class UndoTests(SessionE2ETest):
    def test_undo_and_redo_step_through_the_commands_that_changed_the_drawing(self):
        run = run_script(self.dir, IN_PLACE + ["DUMP one.json"] + IN_PLACE + [
            "DUMP two.json", "UNDO 2", '(getvar "DBMOD")', "DUMP none.json", "REDO", "DUMP redone.json",
            "U", "U", "U", "REDO", "REDO", "REDO", "DUMP again.json", "QUIT Y"], [self.drawing])
        self.assertHostOk(run)
        one, two = self.entities("one.json"), self.entities("two.json")
        self.assertGreater(one, self.count)
        self.assertGreater(two, one)
        self.assertEqual(self.entities("none.json"), self.count)
        self.assertEqual(self.entities("redone.json"), one)
        self.assertEqual(self.entities("again.json"), two)
        self.assertIn("Undone: (c:ozksdi 0) (c:ozksdi 0)", run.transcript)
        self.assertIn("Everything has been undone.", run.transcript)
        self.assertIn("Nothing to redo.", run.transcript)
        self.assertEqual(run.lines()[run.lines().index('Command: (getvar "DBMOD")') + 1], "0",
                         "undone back to the state it was opened in, it is unchanged")


class SaveTests(SessionE2ETest):
    def test_qsave_and_save_keep_the_drawings_own_version(self):
        other = self.dir / "other.dxf"
        run = run_script(self.dir, IN_PLACE + ["QSAVE", '(getvar "DBMOD")', "U", f"SAVE {other}", "QUIT"],
                         [self.drawing])
        self.assertHostOk(run)
        self.assertIn(f"Saved {self.drawing} (R2000)", run.transcript)
        saved = ezdxf.readfile(self.drawing)
        self.assertEqual(saved.dxfversion, "AC1015")
        self.assertGreater(len(saved.modelspace()), self.count)
        copy = ezdxf.readfile(other)
        self.assertEqual(copy.dxfversion, "AC1015")
        self.assertEqual(len(copy.modelspace()), self.count)
        self.assertNotIn("Really want to discard", run.transcript, "saved: QUIT has nothing to ask")

    def test_qsave_of_a_new_drawing_asks_for_its_name(self):
        run = run_script(self.dir, ["NEW"] + IN_PLACE[:1] + ["ALL", "", "0,0", "QSAVE", "fresh.dxf", "DOCS", "QUIT"])
        self.assertHostOk(run)
        self.assertIn("Save drawing as <Drawing2.dxf>: fresh.dxf", run.transcript)
        self.assertEqual(ezdxf.readfile(self.dir / "fresh.dxf").dxfversion, "AC1032")
        self.assertIn(str(self.dir / "fresh.dxf"), run.transcript.split("Command: DOCS")[1])


class QuitTests(SessionE2ETest):
    def test_a_script_answers_quit_on_its_next_line(self):
        # The answer, and whether the session ends there (N: the script goes on).
        for answer, ends in (("Y", True), ("N", False)):
            with self.subTest(answer=answer):
                run = run_script(self.dir, IN_PLACE + ["QUIT", answer, "DOCS", "QUIT Y"], [self.drawing])
                self.assertEqual(run.returncode, 0, run.transcript)
                self.assertIn("Unsaved changes: plan.dxf", run.transcript)
                self.assertIn("Really want to discard all changes to drawing? <N>: " + answer, run.transcript)
                self.assertEqual("Command: DOCS" not in run.transcript, ends, run.transcript)
        self.assertEqual(len(ezdxf.readfile(self.drawing).modelspace()), self.count, "nothing was saved")

    def test_an_unanswered_quit_ends_the_script_and_fails_it_under_strict(self):
        run = run_script(self.dir, IN_PLACE + ["QUIT"], [self.drawing])
        self.assertEqual(run.returncode, 0, "the end of the script ends the session")
        script = self.dir / "job.scr"
        proc = subprocess.run([os.environ["OZKHOST"], "--no-gui", "--strict", "--script", str(script), str(self.drawing)],
                              capture_output=True, text=True, timeout=120, stdin=subprocess.DEVNULL)
        self.assertEqual(proc.returncode, 1, proc.stdout)
        self.assertIn("ozkhost: QUIT cancelled: plan.dxf has unsaved changes", proc.stdout)

    def test_close_asks_to_save_and_each_answer_does_what_it_says(self):
        # The picture, a drawing never saved, is saved under the name given; the source is kept
        # open on Cancel and closed without its changes on N.
        run = run_script(self.dir, IN_PLACE + ["(c:ozkpro 0)", "CLOSE", "Y", "kept.dxf", "DOCS", "CLOSE", "Cancel",
                                               "DOCS", "CLOSE", "N", "DOCS", "QUIT"], [self.drawing])
        self.assertHostOk(run)
        self.assertIn("Save changes to Drawing1.dxf? [Yes/No/Cancel] <Yes>: Y", run.transcript)
        self.assertIn("Save drawing as <Drawing1.dxf>: kept.dxf", run.transcript)
        after_yes, after_cancel, after_no = run.transcript.split("Command: DOCS")[1:4]
        self.assertNotIn("Drawing1.dxf", after_yes)
        self.assertIn("plan.dxf", after_yes)
        self.assertIn("plan.dxf stays open.", after_yes)
        self.assertIn("plan.dxf", after_cancel)
        self.assertIn("No drawing is open.", after_no)
        self.assertEqual(len(ezdxf.readfile(self.drawing).modelspace()), self.count)
        self.assertGreater(len(ezdxf.readfile(self.dir / "kept.dxf").modelspace()), 0)


class LayerTests(SessionE2ETest):
    def test_layer_options_name_layers_with_wildcards_and_undo_takes_them_back(self):
        drawing = self.dir / "layers.dxf"
        shutil.copy(FIXTURES / "acad_r2013_layers_sample.dxf", drawing)
        run = run_script(self.dir, [
            "-LAYER", "OFF", "layer_l*", "Freeze", "Layer?", "Color", "3", "*color*,Defpoints", "Set", "Layer_Off",
            "Freeze", "layer_off", "LOck", "0,Layer1", "", "DUMP changed.json", "-LAYER", "ON", "Layer_l?_*", "",
            "DUMP on.json", "U", "U", "DUMP undone.json", "QUIT"], [drawing])
        self.assertHostOk(run)
        self.assertIn('Cannot freeze layer "Layer_Off".  It is the CURRENT layer.', run.transcript)

        def states(name):
            return {layer["name"]: layer for layer in read_dump(self.dir / name)["layers"]}

        changed, on, undone = states("changed.json"), states("on.json"), states("undone.json")
        self.assertGreater(len(changed), 10)
        for name in ("Layer_Lock", "Layer_Lt_dash", "Layer_lw_035", "Layer_lw_050"):
            self.assertTrue(changed[name]["off"], name)
        self.assertFalse(changed["Layer_NoPlot"]["off"])
        self.assertTrue(changed["Layer1"]["frozen"] and changed["Layer2"]["frozen"])
        self.assertFalse(changed["Layer_Off"]["frozen"], "the current layer is never frozen")
        for name in ("Layer_color_80", "Layer_true_color", "Layer_color_book", "Defpoints"):
            self.assertEqual(changed[name]["color"], 3, name)
        self.assertTrue(changed["0"]["locked"] and changed["Layer1"]["locked"])
        self.assertFalse(on["Layer_lw_035"]["off"])
        self.assertTrue(on["Layer_Lock"]["off"], "Layer_l?_* names two-letter prefixes only")
        # Two U take both -LAYER commands back: every layer as the file has it.
        for name, layer in undone.items():
            self.assertEqual(layer["off"], name == "Layer_Off", name)
            self.assertEqual(layer["frozen"], name == "Layer_Freeze", name)
        self.assertEqual(undone["Layer_color_80"]["color"], 80)


if __name__ == "__main__":
    unittest.main()
