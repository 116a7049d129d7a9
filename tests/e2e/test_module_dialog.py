"""The axonometry dialog driven headless through DLG: its commands, its first state, the segment field
and its arrows, "Создать" with and without a selection, the mirror, the about text, the progress bar,
what a second OZKPRO shows, unloading, and the refusals at "Создать"."""

import os
import re
import subprocess
import unittest

import ezdxf

from module_e2e import KINDS, ModuleE2ETest, of_class, project, project_kind, read_dump, run_script

STATE_LINE = re.compile(r'^(dialog|control) (.*)$')
FIELD = re.compile(r'(\w+)=("(?:[^"\\]|\\.)*"|\S+)')


def parse_fields(text):
    fields = {}
    for key, value in FIELD.findall(text):
        fields[key] = value[1:-1].replace('\\"', '"').replace("\\\\", "\\") if value.startswith('"') else value
    return fields


def states(transcript):
    """Every DLG STATE of a transcript: the dialog's fields and its controls' fields by id."""
    found = []
    for line in transcript.splitlines():
        match = STATE_LINE.match(line)
        if not match:
            continue
        fields = parse_fields(match.group(2))
        if match.group(1) == "dialog":
            found.append({"dialog": fields, "controls": {}, "order": []})
        elif found:
            found[-1]["order"].append(fields)
            if fields["id"] != "-1":
                found[-1]["controls"][int(fields["id"])] = fields
    return found


class DialogTest(ModuleE2ETest):
    def setUp(self):
        super().setUp()
        doc = ezdxf.new("R2000")
        doc.layers.add("Parts", color=3)
        msp = doc.modelspace()
        msp.add_circle((0, 0, 0), 10, dxfattribs={"layer": "Parts"})
        msp.add_line((0, 0, 0), (1, 2, 3), dxfattribs={"layer": "Parts"})
        doc.saveas(self.dir / "part.dxf")
        self.drawing = self.dir / "part.dxf"
        self.entities = 2

    def run_dialog(self, lines):
        run = run_script(self.dir, lines + ["QUIT"], [self.drawing])
        self.assertHostOk(run)
        return run

    def field(self, state, id):
        return state["controls"][id]

    def picture_line(self, dump):
        lines = of_class(dump, "AcDbLine")
        self.assertEqual(len(lines), 1, "one line in the picture")
        return lines[0]

    def documents(self, run):
        return len([line for line in run.lines() if re.match(r"^\*? *\d+ ", line) and line.endswith(".dxf")])


class DialogCommands(DialogTest):
    def test_every_name_of_the_command_opens_the_same_dialog(self):
        run = self.run_dialog(["OZKPRO", "DLG STATE", "DLG KEY ESC", "O029", "DLG STATE", "DLG KEY ESC",
                               "_OZKPRO", "DLG STATE", "DLG KEY ESC", "_OZKVERS", "DLG STATE", "DLG KEY ESC",
                               "SETVAR", "'OZKPRO", "^C", "DLG STATE", "DLG KEY ESC", "DLG STATE"])
        found = states(run.transcript)
        self.assertEqual(len(found), 6, run.transcript)
        for state in found[:5]:
            self.assertEqual(state["dialog"]["visible"], "1")
            self.assertEqual(state["dialog"]["rect"], found[0]["dialog"]["rect"])
            self.assertEqual(state["dialog"]["caption"], "Аксонометрические проекции — part.dxf")
        self.assertEqual(found[5]["dialog"]["visible"], "0")
        # Inside SETVAR: the dialog, then the same prompt again.
        self.assertIn("Resuming command.", run.lines())
        self.assertEqual(run.transcript.count("Enter variable name or [?]: "), 2)

    def test_the_first_state(self):
        run = self.run_dialog(["OZKPRO", "DLG STATE"])
        [state] = states(run.transcript)
        x, y, width, height = (int(v) for v in state["dialog"]["rect"].split(","))
        # Centred on the host's window, which covers the headless work area of 1280 x 800.
        self.assertLessEqual(abs(x + width / 2 - 640), 1)
        self.assertLessEqual(abs(y + height / 2 - 400), 1)
        controls = state["controls"]
        self.assertEqual(controls[200]["checked"], "1")
        self.assertEqual([controls[i]["checked"] for i in range(201, 205)], ["0"] * 4)
        self.assertEqual([controls[i]["text"] for i in range(200, 205)],
                         ["1.1 &Изометрическая", "1.2 &Диметрическая", "2.1 &Фронтальная изометрическая",
                          "2.2 &Горизонтальная изометрическая", "2.3 Фронтальная ди&метрическая"])
        self.assertEqual(controls[200]["focus"], "1")
        self.assertEqual(controls[206]["text"], "20")
        self.assertEqual(controls[209]["checked"], "1")
        self.assertEqual(controls[210]["checked"], "0")
        self.assertEqual((controls[208]["range"], controls[208]["pos"]), ("0..100", "0"))
        self.assertEqual(controls[1]["text"], "&Создать")
        self.assertEqual(controls[1]["kind"], "defpushbutton")
        self.assertEqual([c["text"] for c in state["order"] if c["kind"] == "groupbox"],
                         ["Прямоугольные", "Косоугольные", "Произвольная", "Параметры"])
        self.assertEqual(controls[211]["checked"], "0")
        self.assertEqual([controls[i]["enabled"] for i in (212, 213, 214)], ["0"] * 3)
        self.assertEqual(controls[224]["text"], "")

    def test_unloading_closes_the_dialog_and_removes_both_commands(self):
        run = self.run_dialog(["OZKPRO", "DLG STATE", "ARX Unload ozkpro", "DLG STATE", "OZKPRO", "O029"])
        self.assertEqual(len(states(run.transcript)), 1)
        self.assertIn("No dialog exists.", run.lines())
        self.assertIn('Unknown command "OZKPRO".  Press F1 for help.', run.lines())
        self.assertIn('Unknown command "O029".  Press F1 for help.', run.lines())


class SegmentField(DialogTest):
    def test_arrows_step_the_count_within_four_to_a_thousand(self):
        steps = [("20", "-1", "21"), ("5", "1", "4"), ("4", "1", "4"), ("2", "-1", "4"), ("2", "1", "4"),
                 ("", "-1", "4"), ("", "1", "4"), ("999", "-1", "1000"), ("1000", "-1", "1000"), ("5000", "1", "1000")]
        lines = ["OZKPRO"]
        for typed, delta, _ in steps:
            lines += [f'DLG TEXT 206 "{typed}"', f"DLG UPDOWN 207 {delta}", "DLG STATE"]
        run = self.run_dialog(lines)
        found = states(run.transcript)
        self.assertEqual(len(found), len(steps))
        self.assertEqual([self.field(s, 206)["text"] for s in found], [want for _, _, want in steps])

    def test_typing_sets_the_count_at_once_for_a_lisp_run(self):
        run = self.run_dialog(["OZKPRO", "DLG TEXT 206 6", "(c:ozkpro 0)", "DUMP out.json"])
        [spline] = of_class(read_dump(self.dir / "out.json"), "AcDbSpline")
        self.assertEqual(len(spline["fitPoints"]), 7)

    def test_regression_create_with_a_field_that_holds_no_integer_starts_no_run(self):
        # It used to report the field and then start the run with the check boxes of before.
        run = self.run_dialog(["OZKPRO", "DLG CHECK 209 0", "DLG CHECK 210 1", "DLG TEXT 206 abc", "DLG CLICK 1",
                               "OK", "DLG STATE", "DOCS"])
        self.assertIn("Please enter an integer.", run.lines())
        self.assertEqual(self.documents(run), 1)
        [state] = states(run.transcript)
        self.assertEqual(state["dialog"]["visible"], "1")
        self.assertEqual(self.field(state, 206)["focus"], "1")

    def test_regression_counts_outside_four_to_a_thousand_are_refused_and_never_reach_the_runs(self):
        # 0 and 1 dropped the circle, 10 000 took gigabytes, and a typed 10^9 hung the host.
        lines = ["OZKPRO", "DLG CHECK 209 0"]
        for typed in ("-5", "0", "1", "3", "1001", "10000", "1000000000"):
            lines += [f"DLG TEXT 206 {typed}", "DLG CLICK 1", "OK"]
        lines += ["DLG STATE", "DOCS", "DLG KEY ESC", "(c:ozkpro 0)", "DUMP out.json"]
        run = self.run_dialog(lines)
        self.assertEqual(run.lines().count("Количество сегментов — от 4 до 1000"), 7, run.transcript)
        self.assertEqual(self.documents(run), 1)
        [state] = states(run.transcript)
        self.assertEqual(self.field(state, 206)["focus"], "1")
        dump = read_dump(self.dir / "out.json")
        [spline] = of_class(dump, "AcDbSpline")
        self.assertEqual(len(spline["fitPoints"]), 21, "the last sound count, 20 segments")


class CreateButton(DialogTest):
    def test_with_a_selection_the_dialog_hides_and_the_picked_entities_are_drawn(self):
        run = self.run_dialog(["OZKPRO", "DLG RADIO 201", "DLG CLICK 1", "ALL", "", "DLG STATE", "DUMP out.json",
                               "DOCS"])
        self.assertEqual(self.documents(run), 2)
        [state] = states(run.transcript)
        self.assertEqual(state["dialog"]["visible"], "0")
        dump = read_dump(self.dir / "out.json")
        self.assertEqual(len(of_class(dump, "AcDbSpline")), 1)
        line = self.picture_line(dump)
        self.assertPointNear(line["end"], project_kind((1, 2, 3), 1), 1e-9)
        self.assertEqual(line["layer"], "Parts")

    def test_escape_at_the_selection_prompt_makes_no_drawing_and_leaves_the_dialog_hidden(self):
        run = self.run_dialog(["OZKPRO", "DLG CLICK 1", "^C", "DLG STATE", "DOCS"])
        self.assertIn("команда отменена", run.lines())
        self.assertEqual(self.documents(run), 1)
        [state] = states(run.transcript)
        self.assertEqual(state["dialog"]["visible"], "0")

    def test_without_a_selection_model_space_is_drawn_while_the_bar_runs_and_returns(self):
        run = self.run_dialog(["OZKPRO", "DLG CHECK 209 0", "DLG RADIO 204", "DLG CLICK 1", "DLG STATE",
                               "DUMP out.json", "DOCS"])
        self.assertEqual(self.documents(run), 2)
        [state] = states(run.transcript)
        self.assertEqual(state["dialog"]["visible"], "0")
        bar = self.field(state, 208)
        self.assertEqual((bar["range"], bar["pos"]), (f"1..{self.entities}", "1"))
        line = self.picture_line(read_dump(self.dir / "out.json"))
        self.assertPointNear(line["end"], project_kind((1, 2, 3), 4), 1e-9)

    def test_the_bar_follows_a_lisp_run_while_the_dialog_is_hidden(self):
        run = self.run_dialog(["OZKPRO", "DLG KEY ESC", "(c:ozkpro 0)", "DLG STATE"])
        [state] = states(run.transcript)
        self.assertEqual(state["dialog"]["visible"], "0")
        bar = self.field(state, 208)
        self.assertEqual((bar["range"], bar["pos"]), (f"1..{self.entities}", "1"))

    def test_mirror_holds_for_this_run_and_the_later_lisp_runs_until_unchecked(self):
        run = self.run_dialog(["OZKPRO", "DLG CHECK 209 0", "DLG CHECK 210 1", "DLG CLICK 1", "DUMP a.json",
                               "DOC 1", "(c:ozkpro 0)", "DUMP b.json",
                               "DOC 1", "OZKPRO", "DLG CHECK 210 0", "DLG CLICK 1", "DUMP c.json",
                               "DOC 1", "(c:ozkpro 0)", "DUMP d.json"])
        x, y, _ = project_kind((1, 2, 3), 0)
        for name, sign in (("a", -1), ("b", -1), ("c", 1), ("d", 1)):
            line = self.picture_line(read_dump(self.dir / f"{name}.json"))
            self.assertPointNear(line["end"], (sign * x, y, 0.0), 1e-9, f"{name}: {line['end']}")

    def test_a_second_ozkpro_shows_the_choices_left_and_create_draws_into_a_new_drawing_again(self):
        run = self.run_dialog(["OZKPRO", "DLG RADIO 202", "DLG TEXT 206 8", "DLG CHECK 209 0", "DLG CHECK 210 1",
                               "DLG STATE", "DLG KEY ESC", "(c:ozksdi 0)", "ALL", "", "^C", "OZKPRO", "DLG STATE",
                               "DLG CLICK 1", "DUMP out.json"])
        first, second = states(run.transcript)
        for id in (200, 202, 206, 209, 210):
            self.assertEqual(self.field(first, id)["checked" if id != 206 else "text"],
                             self.field(second, id)["checked" if id != 206 else "text"], id)
        self.assertEqual(self.field(second, 202)["checked"], "1")
        self.assertEqual(self.field(second, 206)["text"], "8")
        dump = read_dump(self.dir / "out.json")
        # A run into a new drawing, whose layers come from the source.
        self.assertIn("Parts", [layer["name"] for layer in dump["layers"]])
        [spline] = of_class(dump, "AcDbSpline")
        self.assertEqual(len(spline["fitPoints"]), 9)

    def test_the_question_mark_prints_the_about_text(self):
        run = self.run_dialog(["OZKPRO", "DLG CLICK 205", "DLG STATE"])
        lines = run.lines()
        at = lines.index("/" * 74)
        self.assertEqual(lines[at + 1], "Программа для построения аксонометрий по ГОСТ 2.317-69 (Переиздание 1990г.)")
        self.assertRegex(lines[at + 2], r"^Версия - \d+\.\d+\.\d+\.\d+ , разработчик - проект OzkPro$")
        self.assertRegex(lines[at + 3], r"^https?://")
        [state] = states(run.transcript)
        self.assertEqual(state["dialog"]["visible"], "1")


def focus_of(state):
    [focused] = [int(c["id"]) for c in state["order"] if c["focus"] == "1"]
    return focused


def axis_ends(state):
    """The preview's three projected axis ends, as DLG STATE gives them."""
    ends = {}
    for part in state["controls"][223]["text"].split("; "):
        name, xy = part.split(" ")
        ends[name] = tuple(float(v) for v in xy.split(","))
    return ends


class Keyboard(DialogTest):
    def test_tab_arrows_and_shortcut_letters_reach_every_kind(self):
        # One step a line: the key, then the focused control.
        keys = ["DOWN"] * 5 + ["TAB"] * 4 + ["SHIFTTAB"] * 4 + ["UP", "SHIFTTAB", "TAB", "ALT+к", "ALT+Г", "ALT+З"]
        lines = ["OZKPRO", "DLG STATE"]
        for key in keys:
            lines += [f"DLG KEY {key}", "DLG STATE"]
        run = self.run_dialog(lines)
        found = states(run.transcript)
        self.assertEqual(len(found), len(keys) + 1)
        self.assertEqual([focus_of(s) for s in found],
                         [200, 201, 202, 203, 204, 211, 212, 213, 214, 206, 214, 213, 212, 211, 204, 205, 204, 206, 203,
                          210])
        # The arrows check each kind they reach, and the angle fields open with the custom one.
        self.assertEqual([s["controls"][i]["checked"] for s, i in zip(found[1:6], (201, 202, 203, 204, 211))], ["1"] * 5)
        self.assertEqual(found[6]["controls"][212]["enabled"], "1")
        self.assertEqual(found[-2]["controls"][203]["checked"], "1")
        self.assertEqual(found[-1]["controls"][210]["checked"], "1")
        self.assertEqual(found[-1]["controls"][212]["enabled"], "0")

    def test_a_letter_no_control_has_is_refused(self):
        run = run_script(self.dir, ["OZKPRO", "DLG KEY ALT+Щ", "QUIT"], [self.drawing])
        self.assertIn("DLG KEY: no control of the dialog has the shortcut letter Щ.", run.lines())


class CustomAngles(DialogTest):
    def test_a_run_draws_what_the_lisp_form_draws(self):
        run = self.run_dialog(["OZKPRO", "DLG CHECK 209 0", "DLG RADIO 211", "DLG TEXT 212 30", 'DLG TEXT 213 "45,5"',
                               "DLG TEXT 214 90", "DLG STATE", "DLG CLICK 1", "DUMP dialog.json",
                               "DOC 1", "(c:ozkpro 30 45.5 90)", "DUMP lisp.json"])
        dialog, lisp = (read_dump(self.dir / name) for name in ("dialog.json", "lisp.json"))
        self.assertEqual(len(dialog["entities"]), 2)
        self.assertEqual([e["class"] for e in dialog["entities"]], [e["class"] for e in lisp["entities"]])
        for a, b in zip(dialog["entities"], lisp["entities"]):
            self.assertEqual({k: v for k, v in a.items() if k != "handle"}, {k: v for k, v in b.items() if k != "handle"})
        self.assertPointNear(self.picture_line(dialog)["end"], project((1, 2, 3), (30, 45.5, 90)), 1e-9)
        [state] = states(run.transcript)
        self.assertEqual(state["controls"][211]["tip"], "X 30°, Y 45.5°, Z 90°; коэффициенты 1, 1, 1")

    def test_angles_that_are_no_finite_numbers_are_refused_naming_the_field(self):
        cases = [("212", "abc", "X"), ("213", "inf", "Y"), ("214", "", "Z"), ("213", "1e999", "Y")]
        lines = ["OZKPRO", "DLG CHECK 209 0", "DLG RADIO 211"]
        for field, text, _ in cases:
            lines += ["DLG TEXT 212 30", "DLG TEXT 213 45", "DLG TEXT 214 90", f'DLG TEXT {field} "{text}"',
                      "DLG CLICK 1", "OK", "DLG STATE"]
        run = self.run_dialog(lines + ["DOCS"])
        for field, text, axis in cases:
            self.assertIn(f"Угол оси {axis} — не число градусов: «{text}»", run.lines())
        self.assertEqual([str(focus_of(s)) for s in states(run.transcript)], [field for field, _, _ in cases])
        self.assertEqual(self.documents(run), 1)


class Preview(DialogTest):
    def test_each_kind_shows_its_axes_mirrored_as_the_picture(self):
        lines = ["OZKPRO"]
        for mirror in (0, 1):
            lines.append(f"DLG CHECK 210 {mirror}")
            for kind in range(5):
                lines += [f"DLG RADIO {200 + kind}", "DLG STATE"]
        found = states(self.run_dialog(lines).transcript)
        self.assertEqual(len(found), 10)
        for at, state in enumerate(found):
            mirror, kind = divmod(at, 5)
            angles, coefs = KINDS[kind]
            ends = axis_ends(state)
            for axis, unit in zip("XYZ", ((1, 0, 0), (0, 1, 0), (0, 0, 1))):
                x, y, _ = project(unit, angles, coefs, -1.0 if mirror else 1.0)
                self.assertAlmostEqual(ends[axis][0], x, places=9, msg=(kind, mirror, axis))
                self.assertAlmostEqual(ends[axis][1], y, places=9, msg=(kind, mirror, axis))
            self.assertEqual(state["controls"][200 + kind]["tip"],
                             "X {}°, Y {}°, Z {}°; коэффициенты {}, {}, {}".format(
                                 *(f"{v:g}" for v in angles + coefs)))


class Options(DialogTest):
    # Which control stands for which value: the dialog shows what (ozkpro-option NAME) answers.
    CONTROLS = {215: ("hidden", "show"), 216: ("hidden", "dashed"), 217: ("hidden", "hide"),
                218: ("smooth", "show"), 219: ("kinds", "all"), 220: ("curves", "exact"), 221: ("texts", "plane"),
                222: ("blocks", "symbol")}

    def test_each_control_sets_its_option_and_one_the_module_lacks_is_disabled(self):
        names = ("hidden", "smooth", "kinds", "curves", "texts", "blocks")
        lines = ["OZKPRO", "DLG STATE"]
        for id in self.CONTROLS:
            lines += [f"DLG CLICK {id}", "DLG STATE"] + [f'(ozkpro-option "{n}")' for n in names]
        run = run_script(self.dir, lines + ["QUIT"], [self.drawing])
        found = states(run.transcript)
        answers = [line.strip('"') for line in run.lines() if line.startswith('"')]
        self.assertEqual((len(found), len(answers)), (1 + len(self.CONTROLS), 6 * len(self.CONTROLS)))
        for step, (id, (name, value)) in enumerate(self.CONTROLS.items()):
            values = dict(zip(names, answers[6 * step:6 * step + 6]))
            if found[0]["controls"][id]["enabled"] == "0":
                self.assertIn(f"DLG CLICK: control {id} is disabled.", run.lines())
                self.assertIn("в этой версии модуля не действует", found[0]["controls"][id]["tip"])
                continue
            # After the click the control and the option's value agree.
            self.assertEqual(found[step + 1]["controls"][id]["checked"] == "1", values[name] == value, (id, values))

    def test_a_value_set_from_lisp_shows_in_the_shown_dialog(self):
        run = self.run_dialog(["OZKPRO", "DLG STATE", '(ozkpro-option "texts" "plane")', "DLG STATE"])
        before, after = states(run.transcript)
        if before["controls"][221]["enabled"] == "0":
            self.skipTest("the module does not draw by texts yet")
        self.assertEqual((before["controls"][221]["checked"], after["controls"][221]["checked"]), ("0", "1"))


class DrawingItConverts(DialogTest):
    def setUp(self):
        super().setUp()
        other = ezdxf.new("R2000")
        other.modelspace().add_line((0, 0, 0), (5, 5, 5))
        other.saveas(self.dir / "other.dxf")

    def test_the_caption_follows_the_current_drawing(self):
        run = run_script(self.dir, ["OZKPRO", "DLG STATE", "DOC 1", "DLG STATE", "QUIT"],
                         [self.drawing, self.dir / "other.dxf"])
        self.assertHostOk(run)
        captions = [s["dialog"]["caption"] for s in states(run.transcript)]
        self.assertEqual(captions, ["Аксонометрические проекции — other.dxf", "Аксонометрические проекции — part.dxf"])

    def test_create_asks_before_it_converts_a_picture_of_this_session(self):
        question = "Текущий чертёж — аксонометрия. Построить аксонометрию этого чертежа?"
        run = self.run_dialog(["OZKPRO", "DLG CHECK 209 0", "DLG CLICK 1", "DOCS",
                               "OZKPRO", "DLG CLICK 1", "CANCEL", "DOCS", "DLG STATE",
                               "DLG CLICK 1", "OK", "DOCS"])
        self.assertEqual(run.transcript.count(question), 2)
        [state] = states(run.transcript)
        self.assertEqual(state["dialog"]["visible"], "1")  # a "Cancel" leaves it as it was
        # The three DOCS list 2, 2 and 3 drawings: the question came before the second and third runs.
        self.assertEqual(self.documents(run), 2 + 2 + 3)

    def test_the_summary_line_and_the_bar_follow_a_selection_run(self):
        run = self.run_dialog(["OZKPRO", "DLG CLICK 1", "ALL", "", "OZKPRO", "DLG STATE"])
        [state] = states(run.transcript)
        self.assertEqual(state["controls"][224]["text"], "Нарисовано элементов: 2")
        bar = self.field(state, 208)
        self.assertEqual((bar["range"], bar["pos"]), (f"1..{self.entities}", "1"))


class KeptSettings(DialogTest):
    """The dialog's choices and the options, kept per user between sessions in the host's profile."""

    def setUp(self):
        super().setUp()
        self.config = self.dir / "config"
        self.profile = self.config / "ozkhost" / "profile"

    def session(self, lines):
        run = run_script(self.dir, lines + ["QUIT"], [self.drawing], config=self.config)
        self.assertHostOk(run)
        return run

    def test_a_second_session_shows_what_the_first_left(self):
        first = self.session(["OZKPRO", "DLG RADIO 203", "DLG TEXT 206 12", "DLG CHECK 210 1", "DLG CHECK 209 0",
                              "DLG KEY ESC"])
        self.assertIn(f"Настройки OzkPro не найдены в профиле {self.profile}: взяты значения по умолчанию",
                      first.lines())
        second = self.session(["OZKPRO", "DLG STATE", "DLG CLICK 1", "DUMP out.json"])
        self.assertNotIn("Настройки OzkPro", second.transcript)
        [state] = states(second.transcript)
        self.assertEqual(self.field(state, 203)["checked"], "1")
        self.assertEqual(self.field(state, 206)["text"], "12")
        self.assertEqual(self.field(state, 210)["checked"], "1")
        self.assertEqual(self.field(state, 209)["checked"], "0")
        # "Создать" at once draws by them: kind 3, 12 segments, mirrored.
        dump = read_dump(self.dir / "out.json")
        [spline] = of_class(dump, "AcDbSpline")
        self.assertEqual(len(spline["fitPoints"]), 13)
        x, y, _ = project_kind((1, 2, 3), 3)
        self.assertPointNear(self.picture_line(dump)["end"], (-x, y, 0.0), 1e-9)

    def test_a_damaged_profile_gives_the_defaults_and_one_line_and_is_kept_aside(self):
        self.profile.parent.mkdir(parents=True)
        self.profile.write_text("OzkPro.Segments=12\nnot a setting\n", encoding="utf-8")
        run = self.session(["OZKPRO", "DLG STATE", "DLG KEY ESC"])
        said = [line for line in run.lines() if "OzkPro" in line and "профил" in line.lower()]
        self.assertEqual(said, [f"Профиль {self.profile} повреждён (строка 2: it is not NAME=VALUE): настройки OzkPro "
                                f"по умолчанию, прежний файл останется как {self.profile}.damaged"])
        [state] = states(run.transcript)
        self.assertEqual(self.field(state, 206)["text"], "20")
        self.assertEqual((self.dir / "config/ozkhost/profile.damaged").read_text(encoding="utf-8"),
                         "OzkPro.Segments=12\nnot a setting\n")
        self.assertIn("OzkPro.Segments=20", self.profile.read_text(encoding="utf-8"))

    def test_values_out_of_their_bounds_are_refused_with_one_line_naming_them(self):
        self.profile.parent.mkdir(parents=True)
        self.profile.write_text("OzkPro.Segments=10000\nOzkPro.Kind=2\n", encoding="utf-8")
        run = self.session(["(c:ozkpro \"\")", "DUMP out.json"])
        self.assertIn(f"Настройки OzkPro в профиле {self.profile} не приняты (OzkPro.Segments: Количество сегментов — "
                      "от 4 до 1000): для них взяты значения по умолчанию", run.lines())
        dump = read_dump(self.dir / "out.json")
        [spline] = of_class(dump, "AcDbSpline")
        self.assertEqual(len(spline["fitPoints"]), 21)
        # The kept kind is the one the runs start with.
        self.assertPointNear(self.picture_line(dump)["end"], project_kind((1, 2, 3), 2), 1e-9)

    def test_the_batch_converter_reads_the_profile_and_never_writes_it(self):
        # The kept count is taken; the kept kind and mirror are not, since ozkpro's flags give both.
        self.session(["OZKPRO", "DLG TEXT 206 6", "DLG RADIO 203", "DLG CHECK 210 1", "DLG KEY ESC"])
        before = self.profile.read_bytes()
        stamp = self.profile.stat().st_mtime_ns
        env = dict(os.environ, XDG_CONFIG_HOME=str(self.config))
        for args in (["part.dxf", "-o", "a.dxf"], ["part.dxf", "-o", "b.dxf", "--segments", "8", "--mirror",
                                                   "--kind", "1"]):
            done = subprocess.run([os.environ["OZKPRO"]] + args, cwd=self.dir, capture_output=True, text=True,
                                  encoding="utf-8", env=env, timeout=120)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(self.profile.read_bytes(), before)
        self.assertEqual(self.profile.stat().st_mtime_ns, stamp)
        fits = [len(e.fit_points) for e in ezdxf.readfile(self.dir / "a.dxf").modelspace().query("SPLINE")]
        self.assertEqual(fits, [7], "the kept count, 6 segments")
        [line] = ezdxf.readfile(self.dir / "a.dxf").modelspace().query("LINE")
        self.assertPointNear(tuple(line.dxf.end), project_kind((1, 2, 3), 0), 1e-9)
        done = subprocess.run([os.environ["OZKPRO"], "part.dxf", "-o", "angles.dxf", "--angles", "30,45.5,90"],
                              cwd=self.dir, capture_output=True, env=env, timeout=120)
        self.assertEqual(done.returncode, 0)
        [line] = ezdxf.readfile(self.dir / "angles.dxf").modelspace().query("LINE")
        self.assertPointNear(tuple(line.dxf.end), project((1, 2, 3), (30, 45.5, 90)), 1e-9)
        fits = [len(e.fit_points) for e in ezdxf.readfile(self.dir / "b.dxf").modelspace().query("SPLINE")]
        self.assertEqual(fits, [9])
        # Nor does it make a profile where there is none.
        self.profile.unlink()
        done = subprocess.run([os.environ["OZKPRO"], "part.dxf", "-o", "c.dxf"], cwd=self.dir, capture_output=True,
                              env=env, timeout=120)
        self.assertEqual(done.returncode, 0)
        self.assertFalse(self.profile.exists())


if __name__ == "__main__":
    unittest.main()
