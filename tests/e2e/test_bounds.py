"""Bounded runs end to end: the host and the batch converter under real limits of the system (threads,
processes, memory), and drawings made to ask for more than a machine has."""

import os
import pathlib
import resource
import subprocess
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


if __name__ == "__main__":
    unittest.main()
