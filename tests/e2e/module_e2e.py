"""What the module's end-to-end tests share: running ozkhost on a script, reading its DUMP, the formula."""

import json
import math
import os
import pathlib
import subprocess
import tempfile
import unittest

import ezdxf

HERE = pathlib.Path(__file__).resolve().parent
FIXTURES = pathlib.Path(os.environ.get("OZK_FIXTURES_DIR", HERE.parent / "fixtures"))
DEG = 0.017453292519943295

# Axis angles and coefficients of the five GOST kinds.
KINDS = {
    0: ((210.0, 330.0, 90.0), (1.0, 1.0, 1.0)),
    1: ((187.17, 318.58, 90.0), (0.94, 0.47, 0.94)),
    2: ((180.0, 315.0, 90.0), (1.0, 1.0, 1.0)),
    3: ((240.0, 330.0, 90.0), (1.0, 1.0, 1.0)),
    4: ((180.0, 315.0, 90.0), (1.0, 0.5, 1.0)),
}


def project(point, angles, coefs=(1.0, 1.0, 1.0), mirror=1.0):
    """The picture of a source point for axes at the given angles (degrees) and coefficients."""
    x, y, z = point
    ax, ay, az = (a * DEG for a in angles)
    kx, ky, kz = coefs
    return (mirror * (kx * x * math.cos(ax) + ky * y * math.cos(ay) + kz * z * math.cos(az)),
            kx * x * math.sin(ax) + ky * y * math.sin(ay) + kz * z * math.sin(az),
            0.0)


def project_kind(point, kind):
    angles, coefs = KINDS[kind]
    return project(point, angles, coefs)


def ozkhost():
    path = os.environ.get("OZKHOST")
    if not path:
        raise RuntimeError("OZKHOST must name the ozkhost program (ctest sets it)")
    return path


class HostRun:
    """One run of ozkhost --no-gui --script: its transcript and exit status."""

    def __init__(self, completed):
        self.returncode = completed.returncode
        self.transcript = completed.stdout
        self.stderr = completed.stderr

    def lines(self):
        return [line.strip() for line in self.transcript.splitlines()]


def run_script(workdir, script_lines, drawings=(), timeout=300, config=None):
    """Runs the script with the user's settings in config (default: a folder of the run's own)."""
    workdir = pathlib.Path(workdir)
    script = workdir / "job.scr"
    script.write_text("\n".join(script_lines) + "\n", encoding="utf-8")
    command = [ozkhost(), "--no-gui", "--script", str(script)] + [str(d) for d in drawings]
    env = dict(os.environ, XDG_CONFIG_HOME=str(config or workdir / "config"))
    completed = subprocess.run(command, cwd=workdir, capture_output=True, text=True, encoding="utf-8",
                               errors="replace", timeout=timeout, stdin=subprocess.DEVNULL, env=env)
    return HostRun(completed)


def read_dump(path):
    with open(path, encoding="utf-8") as f:
        dump = json.load(f)
    assert dump["format"] == "ozkhost-dump", dump.get("format")
    return dump


def of_class(dump, cls):
    return [e for e in dump["entities"] if e["class"] == cls]


def layer(dump, name):
    for entry in dump["layers"]:
        if entry["name"].lower() == name.lower():
            return entry
    return None


def audit_errors(path):
    """Errors (not fixes) ezdxf's auditor finds in a saved drawing."""
    doc = ezdxf.readfile(str(path))
    auditor = doc.audit()
    return doc, [str(e.message) for e in auditor.errors]


class ModuleE2ETest(unittest.TestCase):
    """Each test works in a fresh folder of its own."""

    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory(prefix="ozk-e2e-")
        self.dir = pathlib.Path(self._tmp.name)

    def tearDown(self):
        self._tmp.cleanup()

    def assertPointNear(self, got, want, tol=1e-9, msg=None):
        self.assertEqual(len(got), 3, msg)
        distance = math.dist(got, want)
        self.assertLessEqual(distance, tol, msg or f"{got} is {distance} from {want}")

    def assertHostOk(self, run):
        self.assertEqual(run.returncode, 0, f"ozkhost failed:\n{run.transcript}\n{run.stderr}")
        for line in (run.transcript + run.stderr).splitlines():
            self.assertNotIn("left open", line.lower(), "an object was left open")
