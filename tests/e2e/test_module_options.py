"""The module's options through (ozkpro-option ...) and the batch converter's flags."""

import os
import subprocess
import unittest

from module_e2e import ModuleE2ETest, run_script

DEFAULTS = {"hidden": "show", "smooth": "hide", "kinds": "all", "curves": "splines", "texts": "upright",
            "blocks": "explode"}


class OptionFunction(ModuleE2ETest):
    def answers(self, calls):
        run = run_script(self.dir, calls + ["QUIT"])
        self.assertHostOk(run)
        lines = run.lines()
        out = []
        for call in calls:
            at = lines.index("Command: " + call)
            out.append(lines[at + 1:at + 3])
        return out

    def test_every_option_answers_its_default_in_any_case_of_its_name(self):
        calls = [f'(ozkpro-option "{name.upper() if i % 2 else name}")' for i, name in enumerate(DEFAULTS)]
        answers = self.answers(calls)
        self.assertEqual(len(answers), len(DEFAULTS))
        for (name, value), answer in zip(DEFAULTS.items(), answers):
            self.assertEqual(answer[0], f'"{value}"', name)

    def test_setting_the_default_keeps_it(self):
        answers = self.answers(['(ozkpro-option "curves" "SPLINES")', '(ozkpro-option "curves")'])
        self.assertEqual([a[0] for a in answers], ['"splines"', '"splines"'])

    def test_bad_calls_name_what_is_allowed_and_return_nil(self):
        cases = [
            ('(ozkpro-option "colour")', 'Нет параметра "colour"; параметры: hidden, smooth, kinds, curves, texts, blocks'),
            ('(ozkpro-option "hidden" "grey")', 'Недопустимое значение параметра hidden: "grey"; допустимы: show, dashed, hide'),
            ('(ozkpro-option)', 'Использование: (ozkpro-option ИМЯ [ЗНАЧЕНИЕ]); параметры: hidden, smooth, kinds, curves, texts, blocks'),
            ('(ozkpro-option "kinds" 1)', 'Использование: (ozkpro-option ИМЯ [ЗНАЧЕНИЕ]); параметры: hidden, smooth, kinds, curves, texts, blocks'),
        ]
        answers = self.answers([call for call, _ in cases])
        self.assertEqual(len(answers), len(cases))
        for (call, line), answer in zip(cases, answers):
            self.assertEqual(answer, [line, "nil"], call)


class BatchFlags(ModuleE2ETest):
    def test_a_value_the_option_does_not_have_is_bad_usage(self):
        for flag, value in [("--hidden", "grey"), ("--curves", "circles"), ("--blocks", "")]:
            run = subprocess.run([os.environ["OZKPRO"], "in.dxf", flag, value], cwd=self.dir, capture_output=True,
                                 text=True, timeout=60, stdin=subprocess.DEVNULL)
            self.assertEqual(run.returncode, 2, (flag, value, run.stderr))
            self.assertIn(flag, run.stderr)


if __name__ == "__main__":
    unittest.main()
