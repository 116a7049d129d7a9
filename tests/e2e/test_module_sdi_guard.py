"""The single-document guard around (c:ozkpro) and (c:ozksel), and SDI restored when the module unloads."""

import unittest

import ezdxf

from module_e2e import ModuleE2ETest, of_class, read_dump, run_script

NEEDS_ZERO = "Для корректной работы всех функций приложения переменная SDI должна быть равна 0"


class SdiGuard(ModuleE2ETest):
    def setUp(self):
        super().setUp()
        doc = ezdxf.new("R2000")
        doc.modelspace().add_line((0, 0, 0), (1, 2, 3))
        doc.saveas(self.dir / "one.dxf")

    def test_cancel_refuses_the_run(self):
        run = run_script(self.dir, ["SDI 1", "(c:ozkpro 0)", "CANCEL", "DUMP out.json", '(getvar "SDI")', "QUIT"],
                         [self.dir / "one.dxf"])
        self.assertHostOk(run)
        lines = run.lines()
        self.assertIn(NEEDS_ZERO, lines)
        self.assertIn("В режиме SDI на данном этапе работает только функция (C:OZKSDI <ARGS>)", lines)
        self.assertEqual(of_class(read_dump(self.dir / "out.json"), "AcDbLine")[0]["end"], [1, 2, 3])

    def test_ok_switches_sdi_off_for_the_run_and_unloading_switches_it_back(self):
        # The host refuses SDI 1 while two drawings are open, so the picture is closed (its changes
        # discarded) before unloading.
        run = run_script(self.dir, ["SDI 1", "(c:ozksel 0)", "OK", "ALL", "", "DUMP out.json",
                                    '(getvar "SDI")', "CLOSE N", "ARX Unload ozkpro", '(getvar "SDI")', "QUIT"],
                         [self.dir / "one.dxf"])
        self.assertHostOk(run)
        lines = of_class(read_dump(self.dir / "out.json"), "AcDbLine")
        self.assertEqual(len(lines), 1)
        self.assertNotEqual(lines[0]["end"], [1, 2, 3], "the dump is of the new drawing")
        results = [line for line in run.lines() if line in ("0", "1")]
        self.assertEqual(results[-2:], ["0", "1"])

    def test_in_multi_document_mode_nothing_is_asked_and_unloading_leaves_sdi(self):
        run = run_script(self.dir, ["(c:ozkpro 0)", "ARX Unload ozkpro", '(getvar "SDI")', "QUIT"],
                         [self.dir / "one.dxf"])
        self.assertHostOk(run)
        self.assertNotIn(NEEDS_ZERO, run.transcript)
        self.assertEqual([line for line in run.lines() if line in ("0", "1")][-1:], ["0"])


if __name__ == "__main__":
    unittest.main()
