"""Bounded runs end to end: the host and the batch converter under real limits of the system (threads,
processes, memory), and drawings made to ask for more than a machine has."""

import os
import pathlib
import resource
import subprocess
import time
import unittest

import ezdxf

from module_e2e import ModuleE2ETest, ozkhost

SANITIZED = os.environ.get("OZK_SANITIZED", "0") == "1"


def ozkpro():
    path = os.environ.get("OZKPRO")
    if not path:
        raise RuntimeError("OZKPRO must name the ozkpro program (ctest sets it)")
    return path


def limited_run(command, cwd, nproc=None, memory=None, timeout=120):
    """The command under limits on processes (nproc: threads count) and address space (bytes).

    The limit on processes does not hold root, so as root the command runs as a user of its own, a
    numeric id no account has (then no other process counts against its limit). The sanitizers' shadow
    memory needs a vast address space: there the memory is bounded by their own resident-size limit."""
    env = {**os.environ, "HOME": str(cwd)}
    options = [env.get("ASAN_OPTIONS", "")]
    if nproc is not None and SANITIZED:
        options.append("detect_leaks=0")  # the leak check at exit starts a thread of its own
    if memory is not None and SANITIZED:
        options.append(f"hard_rss_limit_mb={memory >> 20}")
    env["ASAN_OPTIONS"] = ":".join(o for o in options if o)

    def limits():
        if nproc is not None:
            resource.setrlimit(resource.RLIMIT_NPROC, (nproc, nproc))
        if memory is not None and not SANITIZED:
            resource.setrlimit(resource.RLIMIT_AS, (memory, memory))

    as_user = {}
    if nproc is not None and os.geteuid() == 0:
        uid = 0x40000000 + os.getpid() % 0x10000
        os.chmod(cwd, 0o777)
        as_user = {"user": uid, "group": uid, "extra_groups": []}
    return subprocess.run([str(c) for c in command], cwd=cwd, capture_output=True, text=True, encoding="utf-8",
                          errors="replace", timeout=timeout, stdin=subprocess.DEVNULL, env=env,
                          preexec_fn=limits, **as_user)


def many_lines(path, count=10000, shift=0.0):
    """Enough entities that saving and ZOOM Extents work on several threads."""
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    for i in range(count):
        msp.add_line((i, shift, 0), (i, shift + 1, 2))
    doc.saveas(path)
    os.chmod(path, 0o644)


class ThreadLimitTests(ModuleE2ETest):
    """Threads that the system will not start slow the work down to fewer threads and never abort."""

    # With one worker thread started and the next refused, the started one was destroyed while it ran:
    # SAVEAS, ZOOM E and (c:ozkpro 0) all died of std::terminate, and the save left a 0-byte file.
    def test_the_host_draws_zooms_and_saves_under_a_limit_on_threads(self):
        many_lines(self.dir / "lines.dxf")
        (self.dir / "job.scr").write_text("ZOOM E\n(c:ozkpro 0)\nZOOM E\nSAVEAS R2010 picture.dxf\n")
        for nproc in (1, 2, 3):
            with self.subTest(nproc=nproc):
                (self.dir / "picture.dxf").unlink(missing_ok=True)
                run = limited_run([ozkhost(), "--no-gui", "--strict", "--script", "job.scr", "lines.dxf"],
                                  self.dir, nproc=nproc)
                self.assertEqual(run.returncode, 0, run.stdout[-3000:] + run.stderr[-3000:])
                self.assertNotIn("error", run.stdout.lower())
                picture = ezdxf.readfile(self.dir / "picture.dxf")
                self.assertEqual(len(picture.modelspace().query("LINE")), 10000)
                self.assertEqual(sorted(p.name for p in self.dir.iterdir()),
                                 ["job.scr", "lines.dxf", "picture.dxf"])

    # A worker process that could not be forked failed its drawing.
    def test_the_batch_converts_every_drawing_under_a_limit_on_processes(self):
        inputs = [self.dir / f"part{k}.dxf" for k in range(3)]
        for k, path in enumerate(inputs):
            many_lines(path, count=9000, shift=k)
        for nproc in (1, 2):
            with self.subTest(nproc=nproc):
                run = limited_run([ozkpro(), *inputs, "-O", "out", "--jobs", "3"], self.dir, nproc=nproc)
                self.assertEqual(run.returncode, 0, run.stdout[-3000:] + run.stderr[-3000:])
                self.assertIn("3 of 3 drawings converted", run.stdout)
                for k in range(3):
                    picture = ezdxf.readfile(self.dir / "out" / f"part{k}-axo.dxf")
                    self.assertEqual(len(picture.modelspace().query("LINE")), 9000)


def fan_of_blocks(doc, depth):
    """Blocks B0 ... B<depth>, each inserting the one before twice, one line at the bottom: 2^depth lines."""
    doc.blocks.new("B0").add_line((0, 0), (1, 0))
    for level in range(1, depth + 1):
        block = doc.blocks.new(f"B{level}")
        block.add_blockref(f"B{level - 1}", (0, 0))
        block.add_blockref(f"B{level - 1}", (0, 1))
    return doc.modelspace().add_blockref(f"B{depth}", (0, 0))


def grid_of(doc, block, columns, rows, into=None):
    layout = doc.modelspace() if into is None else into
    return layout.add_blockref(block, (0, 0)).grid(size=(rows, columns), spacing=(1, 1))


def one_line_block(doc, name="P"):
    doc.blocks.new(name).add_line((0, 0), (1, 0))
    return name


def hostile_fan(doc, depth=30):
    return fan_of_blocks(doc, depth).dxf.handle


def hostile_fan_into_itself(doc):
    """Blocks fanning out 30 levels onto a block that inserts the top one again: nothing to draw, but
    two billion references to take apart."""
    doc.blocks.new("B0").add_blockref("B30", (0, 0))
    for level in range(1, 31):
        block = doc.blocks.new(f"B{level}")
        block.add_blockref(f"B{level - 1}", (0, 0))
        block.add_blockref(f"B{level - 1}", (0, 1))
    return doc.modelspace().add_blockref("B30", (0, 0)).dxf.handle


def hostile_grid_of_grids(doc):
    inner = doc.blocks.new("Q")
    grid_of(doc, one_line_block(doc), 1000, 1000, into=inner)
    return grid_of(doc, "Q", 1000, 1000).dxf.handle


def hostile_grid_over_the_explode_bound(doc):
    return grid_of(doc, one_line_block(doc), 1500, 1000).dxf.handle  # 1,500,000 pieces: one explode gives 1,000,000


def hostile_grid_past_the_memory(doc):
    return grid_of(doc, one_line_block(doc), 3000, 3000).dxf.handle


def hostile_mesh(doc):
    mesh = doc.modelspace().add_polymesh(size=(2, 2))
    for m in range(2):
        for n in range(2):
            mesh.set_mesh_vertex((m, n), (m, n, 0))
    mesh.dxf.m_count = 32767
    mesh.dxf.n_count = 32767
    return mesh.dxf.handle


def spline_of_degree(path, degree):
    """A drawing of one line and one spline of the given degree, written as DXF text (444 KB at 10,000)."""
    points = degree + 1
    tags = ["0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC",
            "0", "SECTION", "2", "ENTITIES",
            "0", "LINE", "5", "A0", "8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "1", "31", "0",
            "0", "SPLINE", "5", "A1", "8", "0", "100", "AcDbEntity", "100", "AcDbSpline", "70", "8", "71", str(degree),
            "72", str(points + degree + 1), "73", str(points), "74", "0"]
    tags += [t for i in range(points + degree + 1) for t in ("40", "0" if i < points else "1")]
    tags += [t for i in range(points) for t in ("10", str(i), "20", str(i % 2), "30", "0")]
    tags += ["0", "ENDSEC", "0", "EOF"]
    pathlib.Path(path).write_text("\n".join(tags) + "\n")


class HostileDrawingTests(ModuleE2ETest):
    """Drawings of a few kilobytes that ask for more than a machine has: each is drawn, refused in one
    line, or counted in part, within the test's own time and memory, and the zoom and the save after
    it work."""

    LIMIT = 2 << 30

    def run_on(self, path):
        (self.dir / "job.scr").write_text("(c:ozkpro 0)\nZOOM E\nSAVEAS R2010 picture.dxf\n")
        return limited_run([ozkhost(), "--no-gui", "--script", "job.scr", path], self.dir, memory=self.LIMIT,
                           timeout=60)

    # 2^30 lines from 30 KB took the host to 22 GB until the system killed it; a 2000 x 1000 grid said
    # "every class drawn" with nothing drawn; a spline of degree 10,000 kept ZOOM E busy past 120 s.
    def test_each_hostile_drawing_is_drawn_refused_or_counted(self):
        too_large = "Аксонометрия не построена: изображение слишком велико"
        in_part = "не обработан или обработан не полностью 1 элемент"
        cases = [
            ("blocks fanning out 30 levels", hostile_fan, [too_large + " (1073741825 элементов, ссылка {h})"], 0),
            ("blocks fanning out onto themselves", hostile_fan_into_itself,
             [too_large + " (3221225470 элементов, ссылка {h})"], 0),
            ("a grid of grids", hostile_grid_of_grids, [too_large + " (1000000000001 элемент, ссылка {h})"], 0),
            ("blocks fanning out 14 levels", lambda doc: hostile_fan(doc, 14), [], 16385),
            ("a grid over the explode bound", hostile_grid_over_the_explode_bound, [in_part], 1),
            ("a mesh header beyond its vertices", hostile_mesh,
             ["a mesh of 32767 x 32767 vertices holds 4; it cannot be drawn", in_part], 1),
        ]
        if not SANITIZED:  # the sanitizers' memory is bounded by killing, not by a limit the run can see
            cases.append(("a grid of 9,000,000 lines, past half the memory", hostile_grid_past_the_memory,
                          [too_large + " (9000001 элемент, ссылка {h})"], 0))
        # Each drawing has a line of its own besides: it counts in the picture, and is drawn with it.
        for name, make, lines, drawn in cases:
            with self.subTest(name):
                doc = ezdxf.new("R2010")
                handle = make(doc)
                doc.modelspace().add_line((0, 0), (5, 5))
                doc.saveas(self.dir / "hostile.dxf")
                (self.dir / "picture.dxf").unlink(missing_ok=True)
                run = self.run_on("hostile.dxf")
                self.assertEqual(run.returncode, 0, run.stdout[-3000:] + run.stderr[-3000:])
                for line in lines:
                    self.assertIn(line.format(h=handle), run.stdout)
                self.assertNotIn("; error", run.stdout)
                picture = ezdxf.readfile(self.dir / "picture.dxf")
                self.assertEqual(len(picture.modelspace().query("LINE")), drawn)

        spline_of_degree(self.dir / "spline.dxf", 10000)
        run = self.run_on("spline.dxf")
        self.assertEqual(run.returncode, 0, run.stdout[-3000:])
        self.assertIn("SPLINE kept unmodelled: degree above 25", run.stdout)
        self.assertEqual(len(ezdxf.readfile(self.dir / "picture.dxf").modelspace().query("LINE")), 1)


def run_batch(args, cwd, timeout=120):
    return subprocess.run([ozkpro()] + [str(a) for a in args], cwd=cwd, capture_output=True, text=True,
                          encoding="utf-8", errors="replace", timeout=timeout, stdin=subprocess.DEVNULL)


def small_part(path):
    doc = ezdxf.new("R2010")
    doc.modelspace().add_line((0, 0, 0), (10, 5, 2))
    doc.saveas(path)


class BatchBoundsTests(ModuleE2ETest):
    """The batch converter: each drawing in a process of its own that dies with the batch, within its
    own memory, its failures said in words, and no output that replaces another file of the batch."""

    # A grid over the explode bound gave "2 entities in, 1 out, every class drawn"; 2^30 lines failed
    # with "nothing was drawn"; a worker out of memory reported "failed: ; error: std::bad_alloc".
    def test_failures_and_partial_pictures_are_said_in_words(self):
        small_part(self.dir / "good.dxf")
        for name, make in (("grid", hostile_grid_over_the_explode_bound), ("fan", hostile_fan)):
            doc = ezdxf.new("R2010")
            make(doc)
            doc.modelspace().add_line((0, 0), (5, 5))
            doc.saveas(self.dir / f"{name}.dxf")
        run = run_batch(["good.dxf", "grid.dxf", "fan.dxf", "-O", "out"], self.dir)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertRegex(run.stdout, r"grid.dxf -> out/grid-axo.dxf: 2 entities in, 1 out, every class drawn, "
                                     r"1 converted in part, [0-9.]+ s")
        self.assertIn("fan.dxf: failed: Аксонометрия не построена: изображение слишком велико "
                      "(1073741825 элементов, ссылка", run.stdout)
        self.assertIn("2 of 3 drawings converted", run.stdout)
        self.assertEqual(len(ezdxf.readfile(self.dir / "out" / "good-axo.dxf").modelspace().query("LINE")), 1)

    @unittest.skipIf(SANITIZED, "the sanitizers reserve terabytes of address space: no worker can have a limit")
    def test_a_drawing_past_its_jobs_memory_fails_alone(self):
        small_part(self.dir / "good.dxf")
        # A drawing larger than a job's memory: its text alone does not fit.
        with open(self.dir / "large.dxf", "w") as f:
            f.write("999\n" + "x" * (160 << 20) + "\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n")
        run = run_batch(["large.dxf", "good.dxf", "-O", "out", "--memory-per-job", "150M"], self.dir)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("large.dxf: failed: не хватает памяти (a job may take 150 MiB; --memory-per-job gives it more)",
                      run.stdout)
        self.assertIn("good.dxf -> out/good-axo.dxf: 1 entities in, 1 out", run.stdout)
        self.assertFalse((self.dir / "out" / "large-axo.dxf").exists())
        # Given the memory, it reads, and is found empty.
        run = run_batch(["large.dxf", "-O", "out", "--memory-per-job", "1G"], self.dir)
        self.assertIn("large.dxf: failed: nothing was drawn", run.stdout)

    # "-o same.png --preview same.png" exited 0 and the picture replaced the drawing, also through a link.
    def test_an_output_that_is_the_preview_or_a_bad_memory_size_is_refused(self):
        small_part(self.dir / "a.dxf")
        os.symlink("same.png", self.dir / "link.png")
        os.symlink("made.dxf", self.dir / "later.png")
        for args, words in ((["-o", "same.png", "--preview", "same.png"], "the preview same.png is the output"),
                            (["-o", "same.png", "--preview", "link.png"], "the preview link.png is the output"),
                            (["-o", "made.dxf", "--preview", "later.png"], "the preview later.png is the output"),
                            (["--memory-per-job", "lots"], "--memory-per-job takes a size"),
                            (["--memory-per-job", "1K"], "--memory-per-job takes a size")):
            with self.subTest(args=args):
                run = run_batch(["a.dxf", *args], self.dir)
                self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
                self.assertIn(words, run.stderr)
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()), ["a.dxf", "later.png", "link.png"])

    # Killing ozkpro left its workers running, and they still wrote their outputs.
    def test_workers_die_with_the_batch(self):
        fifo = self.dir / "waiting.dxf"
        os.mkfifo(fifo)  # a drawing whose writer never comes: its worker waits
        batch = subprocess.Popen([ozkpro(), fifo, "-O", "out"], cwd=self.dir, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        children = pathlib.Path(f"/proc/{batch.pid}/task/{batch.pid}/children")
        workers = []
        for _ in range(200):
            workers = children.read_text().split()
            if workers:
                break
            time.sleep(0.02)
        self.assertEqual(len(workers), 1, "the worker started")
        batch.kill()
        batch.wait()
        worker = pathlib.Path(f"/proc/{workers[0]}")
        for _ in range(250):
            if not worker.exists() or "State:\tZ" in (worker / "status").read_text():
                break
            time.sleep(0.02)
        self.assertFalse(worker.exists() and "State:\tZ" not in (worker / "status").read_text(),
                         "the worker outlived its batch")


if __name__ == "__main__":
    unittest.main()
