"""The Debian package: made by CPack from the build, installed by dpkg into a scratch root, and run
from there: the installed programs find their libraries, the module and the template where the
package put them."""
import os
import pathlib
import subprocess
import tempfile
import unittest

BUILD = pathlib.Path(os.environ.get("OZK_BUILD_DIR", ""))
FIXTURES = pathlib.Path(os.environ.get("OZK_FIXTURES_DIR", ""))


def run(args, **kwargs):
    return subprocess.run([str(a) for a in args], capture_output=True, text=True, timeout=600, **kwargs)


class PackageTests(unittest.TestCase):
    def test_the_package_installs_into_a_scratch_root_and_its_programs_run(self):
        with tempfile.TemporaryDirectory() as tmp:
            tmp = pathlib.Path(tmp)
            made = run(["cpack", "--config", BUILD / "CPackConfig.cmake", "-G", "DEB", "-B", tmp / "out"])
            self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
            debs = list((tmp / "out").glob("ozkpro_*.deb"))
            self.assertEqual(len(debs), 1, made.stdout)
            deb = debs[0]

            # Its dependencies are the Debian packages of the libraries it links.
            depends = run(["dpkg-deb", "--field", deb, "Depends"]).stdout
            for package in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libfontconfig1", "libstdc++6", "libc6"):
                self.assertIn(package, depends)
            self.assertNotIn("ozk", depends, "the host's own libraries are inside the package")

            root = tmp / "root"
            (root / "var/lib/dpkg/info").mkdir(parents=True)
            (root / "var/lib/dpkg/updates").mkdir()
            (root / "var/lib/dpkg/status").touch()
            # A scratch root has none of the dependencies, nor a shell to run scripts in.
            installed = run(["dpkg", f"--root={root}", "--force-depends", "--force-not-root",
                             "--force-script-chrootless", "--log=/dev/null", "-i", deb])
            self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
            listed = run(["dpkg", f"--root={root}", "-L", "ozkpro"]).stdout.split()
            for path in ("/usr/bin/ozkhost", "/usr/bin/ozkpro", "/usr/share/applications/ozkhost.desktop",
                         "/usr/share/icons/hicolor/scalable/apps/ozkhost.svg", "/usr/share/man/man1/ozkhost.1",
                         "/usr/share/man/man1/ozkpro.1", "/usr/share/ozkpro/support/acad.dwt"):
                self.assertIn(path, listed)
            self.assertTrue(any(p.endswith("/ozkpro/ozkpro.arx") for p in listed), listed)
            desktop = (root / "usr/share/applications/ozkhost.desktop").read_text(encoding="utf-8")
            self.assertIn("MimeType=image/vnd.dxf;", desktop)
            self.assertIn("Exec=ozkhost %F", desktop)

            help_text = run([root / "usr/bin/ozkpro", "--help"])
            self.assertEqual(help_text.returncode, 0, help_text.stderr)
            self.assertIn("GOST 2.317-69", help_text.stdout)
            # The installed host loads the installed module and converts a drawing.
            out = tmp / "picture.dxf"
            script = tmp / "job.scr"
            script.write_text(f"(c:ozkpro 0)\nSAVEAS {out}\nQUIT\n", encoding="utf-8")
            converted = run([root / "usr/bin/ozkhost", "--no-gui", "--script", script,
                             FIXTURES / "cad_r2013_nested_inserts.dxf"], stdin=subprocess.DEVNULL)
            self.assertEqual(converted.returncode, 0, converted.stdout)
            self.assertNotIn("without the OzkPro module", converted.stdout)
            self.assertIn(f"Saved {out}", converted.stdout)
            self.assertGreater(out.stat().st_size, 1000)


if __name__ == "__main__":
    unittest.main()
