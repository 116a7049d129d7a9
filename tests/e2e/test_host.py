"""End-to-end tests of ozkhost: scripts run on real drawings, the results read back with ezdxf."""

import collections
import json
import os
import random
import re
import shutil
import subprocess
import tempfile
import unittest

import ezdxf

OZKHOST = os.environ["OZKHOST"]
FIXTURES = os.environ["OZK_FIXTURES_DIR"]
TESTMODULE = os.environ["OZK_TESTMODULE"]
FIXTURE_FILES = sorted(f for f in os.listdir(FIXTURES) if f.endswith(".dxf"))

# Entity kinds whose model the host keeps, with the class DUMP reports for them.
HOST_CLASSES = {
    "LINE": "AcDbLine", "SPLINE": "AcDbSpline", "TEXT": "AcDbText", "ATTDEF": "AcDbAttributeDefinition",
    "CIRCLE": "AcDbCircle", "ARC": "AcDbArc", "ELLIPSE": "AcDbEllipse", "LWPOLYLINE": "AcDbPolyline",
    "SOLID": "AcDbSolid", "3DFACE": "AcDbFace", "3DSOLID": "AcDb3dSolid", "REGION": "AcDbRegion",
    "BODY": "AcDbBody",
}
MODELER_TYPES = ("3DSOLID", "REGION", "BODY")
TEXT_TYPES = ("TEXT", "ATTDEF", "ATTRIB", "MTEXT")


def run_host(workdir, script, drawings=(), load=(TESTMODULE,), extra=(), timeout=120):
    """Runs ozkhost on a script; the transcript must be UTF-8."""
    path = os.path.join(workdir, "job.scr")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    args = [OZKHOST, "--no-gui", "--script", path]
    for module in load:
        args += ["--load", module]
    args += list(extra) + list(drawings)
    proc = subprocess.run(args, capture_output=True, timeout=timeout, stdin=subprocess.DEVNULL)
    proc.stdout = proc.stdout.decode("utf-8")
    proc.stderr = proc.stderr.decode("utf-8", errors="replace")
    return proc


def decode_escapes(text):
    """ezdxf keeps \\U+XXXX escapes as they are in the file; the host decodes them."""
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)


def entity_text(e):
    return decode_escapes(e.text if e.dxftype() == "MTEXT" else e.dxf.text)


def host_class(e):
    """The class DUMP must report for an ezdxf entity of a kind the host models."""
    kind = e.dxftype()
    if kind == "POLYLINE":
        return e.get_mode()  # AcDb2dPolyline, AcDb3dPolyline, AcDbPolygonMesh, AcDbPolyFaceMesh
    if kind == "INSERT":
        return "AcDbMInsertBlock" if e.mcount > 1 else "AcDbBlockReference"
    return HOST_CLASSES.get(kind)


def file_layer_names(doc, path):
    """The layer names of the file itself: ezdxf creates "Defpoints" on loading when a file has none."""
    with open(path, "rb") as f:
        has_defpoints = re.search(rb"\n *2\r?\nDefpoints\r?\n", f.read()) is not None
    return [decode_escapes(l.dxf.name) for l in doc.layers if has_defpoints or l.dxf.name != "Defpoints"]


def attribute(e, name, default):
    """An attribute ezdxf may not know for entity kinds it keeps unmodelled."""
    try:
        return e.dxf.get(name, default)
    except ezdxf.lldxf.const.DXFAttributeError:
        return None


def layer_facts(layer):
    return {
        "color": layer.dxf.color, "frozen": layer.is_frozen(), "off": layer.is_off(),
        "locked": layer.is_locked(), "plot": bool(layer.dxf.get("plot", 1)),
        "lineweight": layer.dxf.get("lineweight", -3), "vpFrozen": bool(layer.dxf.flags & 2),
    }


def layout_kinds(layout):
    return collections.Counter(e.dxftype() for e in layout)


class Workdir(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="ozkhost-e2e-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)


class FixtureTests(unittest.TestCase):
    """Every real drawing opens, dumps as ezdxf sees it, and saves in its own version without loss."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="ozkhost-fixtures-")
        cls.runs = {}
        for name in FIXTURE_FILES:
            stem = os.path.splitext(name)[0]
            dump, saved = os.path.join(cls.dir, stem + ".json"), os.path.join(cls.dir, stem + ".dxf")
            workdir = os.path.join(cls.dir, stem)
            os.mkdir(workdir)
            proc = run_host(workdir, f'DUMP "{dump}"\nSAVEAS "{saved}"\n', [os.path.join(FIXTURES, name)])
            cls.runs[name] = (proc, dump, saved)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def each(self):
        for name in FIXTURE_FILES:
            proc, dump, saved = self.runs[name]
            with self.subTest(fixture=name):
                self.assertEqual(proc.returncode, 0, proc.stdout[-2000:] + proc.stderr)
                yield name, dump, saved

    def test_dump_lists_every_model_space_entity_with_its_class(self):
        for name, dump, _ in self.each():
            with open(dump, encoding="utf-8") as f:
                data = json.load(f)
            self.assertEqual((data["format"], data["version"]), ("ozkhost-dump", 1))
            source = ezdxf.readfile(os.path.join(FIXTURES, name))
            msp = list(source.modelspace())
            self.assertEqual(data["drawing"]["dxfVersion"], source.dxfversion)
            entities = data["entities"]
            self.assertEqual(collections.Counter(e["dxfType"] for e in entities), layout_kinds(msp))
            self.assertEqual([e["handle"] for e in entities], [e.dxf.handle.upper() for e in msp])
            for mine, theirs in zip(entities, msp):
                expected = host_class(theirs)
                if expected:
                    self.assertEqual(mine["class"], expected, mine["handle"])
                self.assertTrue(mine["class"].startswith("AcDb"), mine)
                layer = attribute(theirs, "layer", "0")
                if layer is not None:
                    self.assertEqual(mine["layer"], decode_escapes(layer))
                    self.assertEqual(mine["color"], attribute(theirs, "color", 256))
                if theirs.dxftype() == "LINE":
                    self.assertEqual(mine["start"], list(theirs.dxf.start))
                    self.assertEqual(mine["end"], list(theirs.dxf.end))
            self.assertEqual([l["name"] for l in data["layers"]],
                             file_layer_names(source, os.path.join(FIXTURES, name)))

    def test_saved_drawing_is_clean_and_keeps_entities_handles_and_blocks(self):
        for name, _, saved in self.each():
            source = ezdxf.readfile(os.path.join(FIXTURES, name))
            result = ezdxf.readfile(saved)
            self.assertEqual(result.dxfversion, source.dxfversion)
            auditor = result.audit()
            self.assertEqual(len(auditor.errors), 0, [str(e) for e in auditor.errors][:5])
            self.assertEqual(layout_kinds(result.modelspace()), layout_kinds(source.modelspace()))
            self.assertEqual([e.dxf.handle for e in result.modelspace()], [e.dxf.handle for e in source.modelspace()])
            blocks = {b.name: layout_kinds(b) for b in source.blocks}
            self.assertEqual({b.name: layout_kinds(b) for b in result.blocks if b.name in blocks}, blocks)

    def test_saved_drawing_keeps_layers_with_their_flags(self):
        for name, _, saved in self.each():
            source = ezdxf.readfile(os.path.join(FIXTURES, name))
            result = ezdxf.readfile(saved)
            theirs = {decode_escapes(l.dxf.name): layer_facts(l) for l in source.layers}
            mine = {decode_escapes(l.dxf.name): layer_facts(l) for l in result.layers}
            self.assertEqual(mine, theirs)

    def test_saved_drawing_keeps_acis_data_byte_for_byte(self):
        for name, _, saved in self.each():
            source = ezdxf.readfile(os.path.join(FIXTURES, name))
            result = ezdxf.readfile(saved)
            wanted = {e.dxf.handle: e.acis_data for e in source.entitydb.values() if e.dxftype() in MODELER_TYPES}
            got = {e.dxf.handle: e.acis_data for e in result.entitydb.values() if e.dxftype() in MODELER_TYPES}
            self.assertEqual(got.keys(), wanted.keys())
            for handle, data in wanted.items():
                self.assertEqual(got[handle], data, f"{name} {handle}")


class EncodingTests(Workdir):
    """Cyrillic layer names and texts: cp1251 files with \\U+ escapes, UTF-8 files, and their saved copies."""

    CP1251 = os.path.join(FIXTURES, "ru_cp1251_r2000_uplus_mix.dxf")

    @staticmethod
    def all_texts(doc):
        texts = []
        for layout in [doc.modelspace()] + list(doc.blocks):
            texts += [entity_text(e) for e in layout if e.dxftype() in TEXT_TYPES]
        return sorted(texts)

    @staticmethod
    def dumped_texts(data):
        """TEXT and ATTDEF strings of every block and of model space, as DUMP gives them."""
        entities = data["entities"] + [e for b in data["blocks"] for e in b["entities"]]
        return sorted(e["text"] for e in entities if e.get("dxfType") in ("TEXT", "ATTDEF"))

    def test_cp1251_fixture_reads_and_saves_its_cyrillic_texts(self):
        dump, saved = self.path("ru.json"), self.path("ru.dxf")
        proc = run_host(self.dir, f'DUMP "{dump}"\nSAVEAS "{saved}"\n', [self.CP1251])
        self.assertEqual(proc.returncode, 0, proc.stdout[-2000:])
        source = ezdxf.readfile(self.CP1251)
        with open(dump, encoding="utf-8") as f:
            data = json.load(f)
        # Raw cp1251 bytes and \U+ escapes both come out as the same Cyrillic text.
        texts = sorted(entity_text(e) for layout in [source.modelspace()] + list(source.blocks)
                       for e in layout if e.dxftype() in ("TEXT", "ATTDEF"))
        self.assertTrue(any(re.search("[А-Яа-я]", t) for t in texts))
        self.assertEqual(self.dumped_texts(data), texts)
        self.assertEqual([l["name"] for l in data["layers"]], file_layer_names(source, self.CP1251))
        result = ezdxf.readfile(saved)
        self.assertEqual(self.all_texts(result), self.all_texts(source))
        self.assertEqual(file_layer_names(result, saved), file_layer_names(source, self.CP1251))

    def test_cp1251_layer_names_read_and_survive_saving(self):
        made = self.path("cp1251.dxf")
        doc = ezdxf.new("R2000")
        doc.encoding = "cp1251"  # written as $DWGCODEPAGE ANSI_1251
        doc.layers.add("Стены", color=1)
        doc.modelspace().add_text("Кирпич", dxfattribs={"layer": "Стены"})
        doc.saveas(made)
        with open(made, "rb") as f:
            self.assertIn("Стены".encode("cp1251"), f.read())  # raw code-page bytes, no escapes
        dump, saved = self.path("dump.json"), self.path("saved.dxf")
        proc = run_host(self.dir, f'DUMP "{dump}"\nSAVEAS "{saved}"\n', [made])
        self.assertEqual(proc.returncode, 0, proc.stdout[-2000:])
        with open(dump, encoding="utf-8") as f:
            data = json.load(f)
        self.assertIn("Стены", [l["name"] for l in data["layers"]])
        text = [e for e in data["entities"] if e["dxfType"] == "TEXT"][0]
        self.assertEqual((text["text"], text["layer"]), ("Кирпич", "Стены"))
        result = ezdxf.readfile(saved)
        self.assertIn("Стены", [decode_escapes(l.dxf.name) for l in result.layers])

    def test_utf8_drawing_reads_and_saves_in_both_encodings(self):
        made = self.path("utf8.dxf")
        doc = ezdxf.new("R2010")
        doc.layers.add("Слой-1", color=3)
        doc.modelspace().add_text("Привет, мир °", dxfattribs={"layer": "Слой-1", "height": 2.5})
        doc.saveas(made)
        dump, same, older = self.path("utf8.json"), self.path("same.dxf"), self.path("r2000.dxf")
        proc = run_host(self.dir, f'DUMP "{dump}"\nSAVEAS "{same}"\nSAVEAS R2000 "{older}"\n', [made])
        self.assertEqual(proc.returncode, 0, proc.stdout[-2000:])
        with open(dump, encoding="utf-8") as f:
            data = json.load(f)
        text = [e for e in data["entities"] if e["dxfType"] == "TEXT"][0]
        self.assertEqual((text["text"], text["layer"]), ("Привет, мир °", "Слой-1"))
        self.assertIn("Слой-1", [l["name"] for l in data["layers"]])
        for path, version in ((same, "AC1024"), (older, "AC1015")):
            result = ezdxf.readfile(path)
            self.assertEqual(result.dxfversion, version)
            self.assertEqual(len(result.audit().errors), 0)
            saved_text = [e for e in result.modelspace() if e.dxftype() == "TEXT"][0]
            self.assertEqual(entity_text(saved_text), "Привет, мир °", path)
            self.assertEqual(decode_escapes(saved_text.dxf.layer), "Слой-1")


def tags(text):
    lines = text.splitlines()
    return [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def untags(pairs):
    return "".join(f"{code:>3}\n{value}\n" for code, value in pairs)


class MalformedTests(Workdir):
    """A drawing that cannot be read gives one clear line naming file and line, and status 1."""

    def small_drawing(self):
        doc = ezdxf.new("R2000")
        msp = doc.modelspace()
        msp.add_lwpolyline([(0, 0), (10, 0), (10, 5)])
        msp.add_polyline2d([(0, 0), (5, 5), (10, 0)])
        msp.add_line((0, 0), (3, 4))
        path = self.path("base.dxf")
        doc.saveas(path)
        with open(path, encoding="cp1252") as f:
            return tags(f.read())

    def cases(self):
        base = self.small_drawing()

        def edit(change):
            pairs = list(base)
            change(pairs)
            return untags(pairs).encode("cp1252")

        def huge_count(pairs):
            at = next(i for i, p in enumerate(pairs) if p == ("0", "LWPOLYLINE"))
            count = next(i for i in range(at, len(pairs)) if pairs[i][0] == "90")
            pairs[count] = ("90", "2000000000")

        def no_seqend(pairs):
            at = next(i for i, p in enumerate(pairs) if p == ("0", "SEQEND"))
            end = next(i for i in range(at + 1, len(pairs)) if pairs[i][0] == "0")
            del pairs[at:end]

        def no_eof(pairs):
            del pairs[-1]

        def bad_number(pairs):
            at = next(i for i, p in enumerate(pairs) if p == ("0", "LINE"))
            x = next(i for i in range(at, len(pairs)) if pairs[i][0] == "10")
            pairs[x] = ("10", "1.5abc")

        with open(os.path.join(FIXTURES, "acad_r2013_layers_sample.dxf"), "rb") as f:
            whole = f.read()
        self.huge_count = edit(huge_count)
        return {
            "empty.dxf": b"",
            "random.dxf": random.Random(7).randbytes(20000),
            "truncated.dxf": whole[: len(whole) * 2 // 5],
            "no_seqend.dxf": edit(no_seqend),
            "no_eof.dxf": edit(no_eof),
            "bad_number.dxf": edit(bad_number),
            "huge_count.dxf": self.huge_count,
        }

    def test_each_fault_gives_file_and_line_and_status_1(self):
        for name, content in self.cases().items():
            with self.subTest(case=name):
                path = self.path(name)
                with open(path, "wb") as f:
                    f.write(content)
                proc = run_host(self.dir, "DUMP -\n", [path], timeout=60)
                self.assertEqual(proc.returncode, 1, proc.stdout[-1000:] + proc.stderr)
                errors = [l for l in proc.stdout.splitlines() if l.startswith("ozkhost: ")]
                self.assertEqual(len(errors), 1, proc.stdout)
                line = r":\d+" if name != "empty.dxf" else r"(:\d+)?"
                self.assertRegex(errors[0], rf"^ozkhost: {re.escape(path)}{line}: \S")
                self.assertNotIn('"format"', proc.stdout)  # the script did not run

    def test_a_drawing_opened_by_the_script_stops_it_the_same_way(self):
        path = self.path("empty.dxf")
        open(path, "wb").close()
        proc = run_host(self.dir, f'OPEN "{path}"\nDOCS\n')
        self.assertEqual(proc.returncode, 1)
        self.assertIn(f"ozkhost: {path}", proc.stdout)
        self.assertNotIn("Command: DOCS", proc.stdout)


class NewDrawingTests(Workdir):
    """A new drawing comes from the template and saves as a file other programs accept."""

    def test_new_drawing_saves_clean_and_renders(self):
        saved = self.path("new.dxf")
        proc = run_host(self.dir, f'DUMP -\nSAVEAS "{saved}"\n')
        self.assertEqual(proc.returncode, 0, proc.stdout[-2000:])
        dump = json.loads(proc.stdout[proc.stdout.index("{"):proc.stdout.rindex("}") + 1])
        self.assertIn("0", [l["name"] for l in dump["layers"]])
        self.assertEqual(dump["drawing"]["fileName"], "Drawing1.dxf")
        doc = ezdxf.readfile(saved)
        self.assertEqual(len(doc.audit().errors), 0)
        self.assertIn("0", doc.layers)
        if not shutil.which("librecad"):
            self.skipTest("librecad is not installed")
        pdf = self.path("new.pdf")
        subprocess.run(["timeout", "60", "env", "QT_QPA_PLATFORM=offscreen", "librecad", "dxf2pdf", "-o", pdf, saved],
                       capture_output=True, timeout=90, cwd=self.dir)
        self.assertTrue(os.path.exists(pdf) and os.path.getsize(pdf) > 0, "LibreCAD rendered no PDF")


class ModuleTests(Workdir):
    """The loading path of a module: its messages in the host's order and its names while loaded."""

    def drawings(self, *names):
        paths = []
        for name in names:
            path = self.path(name)
            ezdxf.new("R2000").saveas(path)
            paths.append(path)
        return paths

    @staticmethod
    def module_lines(text):
        return [l for l in text.splitlines() if l.startswith(("testmod: ", "tmd"))]

    def test_messages_in_order_for_open_new_and_closed_drawings(self):
        a, b = self.drawings("a.dxf", "b.dxf")
        script = "NEW\n(c:tmdirect 1 70000 2.5 \"s\")\ntmdispatched\nARX Unload testmod\nTMHELLO\n(c:tmdirect)\n"
        proc = run_host(self.dir, script, [a, b])
        self.assertEqual(proc.returncode, 0, proc.stdout)
        self.assertEqual(self.module_lines(proc.stdout), [
            "testmod: init",
            "testmod: load-drawing a.dxf",
            "testmod: load-drawing b.dxf",
            "testmod: load-drawing Drawing1.dxf",
            "tmdirect: RTSHORT 1", "tmdirect: RTLONG 70000", "tmdirect: RTREAL 2.5", "tmdirect: RTSTR s",
            "tmdirect: 4 argument(s) in Drawing1.dxf",
            "testmod: invoke-subroutine 1",
            "tmdispatched: code 1", "tmdispatched: 0 argument(s) in Drawing1.dxf",
            "testmod: unload-drawing a.dxf",
            "testmod: unload-drawing b.dxf",
            "testmod: unload-drawing Drawing1.dxf",
            "testmod: unload",
        ])
        # Once unloaded its names are gone.
        self.assertIn('Unknown command "TMHELLO"', proc.stdout)
        self.assertIn("; error: no function definition: C:TMDIRECT", proc.stdout)

    def test_arx_load_and_the_module_list(self):
        (a,) = self.drawings("a.dxf")
        proc = run_host(self.dir, f'ARX Load "{TESTMODULE}"\nARX ?\nTMHELLO\nQUIT\n', [a], load=())
        self.assertEqual(proc.returncode, 0, proc.stdout)
        self.assertEqual(self.module_lines(proc.stdout)[:2], ["testmod: init", "testmod: load-drawing a.dxf"])
        self.assertRegex(proc.stdout, r"testmod\.arx  1\.2\.3\.4  Host test module  OzkPro Test Module")
        self.assertIn("testmod: hello from TMHELLO", proc.stdout)
        # Modules are unloaded at the end of the session too.
        self.assertEqual(self.module_lines(proc.stdout)[-2:], ["testmod: unload-drawing a.dxf", "testmod: unload"])

    def test_queued_strings_run_after_the_current_line(self):
        proc = run_host(self.dir, "(c:tmqueue) (c:tmdirect 6)\n(c:tmdirect 8)\n")
        self.assertEqual(proc.returncode, 0, proc.stdout)
        order = [l for l in self.module_lines(proc.stdout) if "RTSHORT" in l]
        self.assertEqual(order, ["tmdirect: RTSHORT 6", "tmdirect: RTSHORT 7", "tmdirect: RTSHORT 8"])

    def test_an_object_left_open_is_reported_and_fails_the_run(self):
        proc = run_host(self.dir, "(c:tmleaveopen)\nDOCS\n")
        self.assertIn("left open", proc.stdout)
        self.assertIn("Command: DOCS", proc.stdout)  # a warning, the run goes on
        self.assertEqual(proc.returncode, 1)


    def test_a_change_to_an_object_open_for_read_is_refused_reported_and_fails_the_run(self):
        # Used to go wrong: the change returned eOk and reached the saved drawing.
        path, saved = self.path("line.dxf"), self.path("saved.dxf")
        doc = ezdxf.new("R2000")
        doc.modelspace().add_line((0, 0), (1, 1))
        doc.saveas(path)
        proc = run_host(self.dir, f'(c:tmwriteread)\nSAVEAS "{saved}"\n', [path])
        self.assertIn("tmwriteread: eNotOpenForWrite", proc.stdout)
        self.assertRegex(proc.stdout, r"Warning: 1 change was refused in line\.dxf: not open for write \(AcDbLine \w+\)")
        self.assertEqual(proc.returncode, 1)
        (line,) = ezdxf.readfile(saved).modelspace()
        self.assertEqual(line.dxf.color, 256)


    def test_the_application_context_writes_only_to_a_locked_document(self):
        # Used to go wrong: locks were only counted, and eLockViolation never came.
        proc = run_host(self.dir, "(c:tmappwrite)\n")
        self.assertEqual(proc.returncode, 0, proc.stdout)
        self.assertEqual([l for l in proc.stdout.splitlines() if l.startswith("tmappwrite")],
                         ["tmappwrite: unlocked eLockViolation", "tmappwrite: locked eOk"])


class ProgramTests(Workdir):
    """Command line, exit status, and commands of the host itself."""

    def test_bad_usage_is_status_2(self):
        for args in (["--bogus"], ["--script", self.path("missing.scr")], ["--load"]):
            with self.subTest(args=args):
                proc = subprocess.run([OZKHOST, "--no-gui"] + args, capture_output=True, timeout=60,
                                      stdin=subprocess.DEVNULL)
                self.assertEqual(proc.returncode, 2)

    def test_a_missing_drawing_is_a_host_error(self):
        missing = self.path("missing.dxf")
        proc = run_host(self.dir, "DOCS\n", [missing])
        self.assertEqual(proc.returncode, 1)
        self.assertRegex(proc.stdout, rf"ozkhost: {re.escape(missing)}: \S")

    # ZOOM E with no drawing open said so, then ran "E" as a command.
    def test_regression_a_command_without_a_drawing_drops_the_rest_of_its_line(self):
        proc = run_host(self.dir, "CLOSE\nZOOM E\nDUMP -\nDOCS\n", extra=["--strict"])
        self.assertEqual(proc.returncode, 0, proc.stdout)
        self.assertEqual(proc.stdout.count("No drawing is open."), 3)
        self.assertNotIn("Unknown command", proc.stdout)

    def test_unknown_commands_stop_the_run_only_when_strict(self):
        proc = run_host(self.dir, "NOSUCH\nDOCS\n")
        self.assertEqual(proc.returncode, 0)
        self.assertIn("Command: DOCS", proc.stdout)
        proc = run_host(self.dir, "NOSUCH\nDOCS\n", extra=["--strict"])
        self.assertEqual(proc.returncode, 1)
        self.assertNotIn("Command: DOCS", proc.stdout)

    def test_documents_variables_and_ucs(self):
        script = "\n".join([
            "NEW", "DOCS", "DOC 1", "SDI 1", "(getvar \"SDI\")", "CLOSE", "SDI 1", "(getvar \"SDI\")", "NEW",
            "SDI 0", "UCS 3point 1,1,0 1,2,0 0,1,0", "(getvar \"UCSXDIR\")", "UCS World", "(getvar \"WORLDUCS\")",
            "_.ZOOM _E", "QUIT", "DOCS", ""])
        proc = run_host(self.dir, script)
        self.assertEqual(proc.returncode, 0, proc.stdout)
        out = proc.stdout
        self.assertIn("  1  Drawing1.dxf\n* 2  Drawing2.dxf", out)
        self.assertIn("SDI cannot be set to 1 while more than one drawing is open.", out)
        self.assertRegex(out, r"Command: CLOSE\n(.*\n)*?Command: SDI\nEnter new value for SDI <0>: 1\n"
                              r"Command: \(getvar \"SDI\"\)\n1\n")
        self.assertIn("Only one drawing can be open while SDI is 1", out)
        self.assertIn("(0.0 1.0 0.0)", out)
        self.assertRegex(out, r"\(getvar \"WORLDUCS\"\)\n1\n")
        self.assertNotIn("Command: DOCS\n  1", out.split("Command: QUIT")[1])  # nothing after QUIT

    def test_zoom_extents_stores_the_extents(self):
        path = self.path("lines.dxf")
        doc = ezdxf.new("R2000")
        doc.modelspace().add_line((1, 2), (5, 7))
        doc.modelspace().add_circle((10, 0), 2)
        doc.saveas(path)
        proc = run_host(self.dir, "ZOOM E\nDUMP -\n", [path])
        self.assertEqual(proc.returncode, 0, proc.stdout)
        dump = json.loads(proc.stdout[proc.stdout.index("{"):proc.stdout.rindex("}") + 1])
        self.assertEqual(dump["drawing"]["extents"], {"min": [1, -2, 0], "max": [12, 7, 0]})

    def test_kinds_kept_as_read_dump_their_geometry_and_count_in_the_extents(self):
        # Used to go wrong: a POINT dumped no position and an MTEXT no text, a refused ELLIPSE dumped
        # as a valid AcDbEllipse, and ZOOM E left points, texts and hatches out without a word.
        path = self.path("kinds.dxf")
        doc = ezdxf.new("R2010")
        msp = doc.modelspace()
        msp.add_point((-5, -6, 0))
        msp.add_mtext("two\\Plines", dxfattribs={"insert": (20, 30, 0), "char_height": 2.5})
        msp.add_hatch().paths.add_polyline_path([(40, 0), (50, 0), (50, 8)], is_closed=True)
        msp.add_ray((0, 0), (1, 0))
        msp.add_ellipse((0, 0), major_axis=(3, 0), ratio=0.5)
        doc.saveas(path)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        # The reader must refuse an ellipse whose minor axis is seven times its major one.
        self.assertEqual(text.count("\n 40\n0.5\n"), 1)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace("\n 40\n0.5\n", "\n 40\n7.0\n"))
        proc = run_host(self.dir, "ZOOM E\nDUMP -\n", [path])
        self.assertEqual(proc.returncode, 0, proc.stdout)
        self.assertIn("2 entities have no extents and were left out: AcDbRay 1, AcDbEllipse 1", proc.stdout)
        dump = json.loads(proc.stdout[proc.stdout.index("{"):proc.stdout.rindex("}") + 1])
        by_type = {e["dxfType"]: e for e in dump["entities"]}
        self.assertEqual(set(by_type), {"POINT", "MTEXT", "HATCH", "RAY", "ELLIPSE"})
        self.assertEqual(by_type["POINT"]["position"], [-5, -6, 0])
        self.assertEqual(by_type["MTEXT"]["text"], "two\\Plines")
        self.assertEqual((by_type["MTEXT"]["position"], by_type["MTEXT"]["height"]), ([20, 30, 0], 2.5))
        self.assertEqual(by_type["HATCH"]["extents"], {"min": [40, 0, 0], "max": [50, 8, 0]})
        self.assertEqual(by_type["RAY"]["direction"], [1, 0, 0])
        self.assertIn("refused", by_type["ELLIPSE"])
        self.assertNotIn("center", by_type["ELLIPSE"])
        extents = dump["drawing"]["extents"]
        self.assertEqual(extents["min"][:2], [-5, -6])
        self.assertEqual(extents["max"][:2], [50, by_type["MTEXT"]["extents"]["max"][1]])

    def test_the_saved_header_carries_the_current_extents(self):
        # Used to go wrong: the saved header kept the extents the file was read with, after ZOOM E
        # and in the new drawing of a conversion (the template's).
        path, saved = self.path("stale.dxf"), self.path("saved.dxf")
        doc = ezdxf.new("R2000")
        doc.header["$EXTMIN"], doc.header["$EXTMAX"] = (0, 0, 0), (1, 1, 0)
        doc.modelspace().add_line((1, 2), (5, 7))
        doc.saveas(path)
        proc = run_host(self.dir, f'ZOOM E\nSAVEAS "{saved}"\n', [path])
        self.assertEqual(proc.returncode, 0, proc.stdout)
        header = ezdxf.readfile(saved).header
        self.assertEqual((tuple(header["$EXTMIN"]), tuple(header["$EXTMAX"])), ((1, 2, 0), (5, 7, 0)))

        picture, dump = self.path("picture.dxf"), self.path("picture.json")
        proc = run_host(self.dir, f'(c:ozkpro 0)\nDUMP "{dump}"\nSAVEAS "{picture}"\n', [path], load=())
        self.assertEqual(proc.returncode, 0, proc.stdout)
        with open(dump, encoding="utf-8") as f:
            extents = json.load(f)["drawing"]["extents"]
        self.assertLess(extents["min"][0], extents["max"][0])
        header = ezdxf.readfile(picture).header
        self.assertEqual([list(header["$EXTMIN"]), list(header["$EXTMAX"])], [extents["min"], extents["max"]])


if __name__ == "__main__":
    unittest.main()
