"""Saving loses nothing: every real drawing saved in every version the host writes keeps, entity by
entity and layer by layer, every property ezdxf reads from the source that the target version has."""

import math
import os
import shutil
import tempfile
import unittest

import ezdxf
from ezdxf.math import Vec3

from test_host import FIXTURE_FILES, FIXTURES, run_host

# The versions SAVEAS takes, with the $ACADVER each writes.
VERSIONS = {"R12": "AC1009", "R2000": "AC1015", "R2004": "AC1018", "R2007": "AC1021", "R2010": "AC1024", "R2013": "AC1027",
            "R2018": "AC1032"}

# Saved newest first: a drawing with binary ACIS models stops at the first version before R2013,
# which cannot carry them (a refusal the transcript names).
ORDER = ["R2018", "R2013", "R2010", "R2007", "R2004", "R2000", "R12"]
BINARY_ONLY = "holds its ACIS model in binary form"
NOT_IN_R12 = "cannot be saved as R12"

# What ezdxf makes up itself when it reads an R12 drawing (the objects R12 has none of): handles that
# differ between two readings of any R12 file.
MADE_UP_FOR_R12 = {"plotstyle_handle", "material_handle"}


def same(a, b):
    if isinstance(a, float) or isinstance(b, float):
        return isinstance(a, (int, float)) and isinstance(b, (int, float)) and math.isclose(a, b, rel_tol=1e-12,
                                                                                            abs_tol=1e-12)
    if isinstance(a, (Vec3, tuple)) and isinstance(b, (Vec3, tuple)) and len(a) == len(b):
        return all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, str) and isinstance(b, str):
        return a.upper() == b.upper() if a.isalnum() and b.isalnum() else a == b
    return a == b


def properties(entity, version):
    """The attributes of an ezdxf entity the target version can hold, by name; a default value counts
    as given whether the file writes it or not."""
    found = {}
    for key, value in entity.dxf.all_existing_dxf_attribs().items():
        attr = entity.DXFATTRIBS.get(key)
        if key in ("handle", "owner") or (attr and attr.dxfversion and attr.dxfversion > version):
            continue
        if entity.doc.dxfversion == "AC1009" and key in MADE_UP_FOR_R12:
            continue
        default = None if attr is None else attr.default
        # A polyline's elevation point is a dummy of which only a 2D polyline's Z means anything.
        if entity.dxftype() == "POLYLINE" and key == "elevation":
            if entity.get_mode() != "AcDb2dPolyline":
                continue
            value, default = Vec3(value).z, 0.0
        if default is not None and same(value, default):
            continue
        found[key] = value
    return found


def extras(entity):
    """Extended data and whether the entity has an extension dictionary and reactors."""
    xdata = {} if entity.xdata is None else {app: list(tags) for app, tags in entity.xdata.data.items()}
    return xdata, entity.has_extension_dict, sorted(entity.reactors.get()) if entity.reactors else []


def differences(source, saved, version):
    """Lines naming each property a saved entity or layer lost or changed."""
    lines = []
    wanted, got = properties(source, version), properties(saved, version)
    for key, value in wanted.items():
        if key not in got:
            lines.append(f"{key} lost (was {value!r})")
        elif not same(value, got[key]):
            lines.append(f"{key} {value!r} became {got[key]!r}")
    if extras(source) != extras(saved):
        lines.append(f"extended data or dictionaries {extras(source)} became {extras(saved)}")
    return lines


def pattern(linetype, version):
    """A linetype's dashes as the target version can hold them: R12 has their lengths only."""
    codes = {49} if version == "AC1009" else {49, 74, 75, 340, 46, 50, 44, 45, 9}
    return [(code, value) for code, value in linetype.pattern_tags.tags if code in codes]


def record_differences(source, result, version):
    """Lines naming each linetype and text style, or property of one, that a saved drawing lost."""
    lines = []
    for table in ("linetypes", "styles"):
        saved = {r.dxf.name.upper(): r for r in getattr(result, table)}
        for record in getattr(source, table):
            name = record.dxf.name.upper()
            if name not in saved:
                lines.append(f"{table} {name} lost")
                continue
            lines += [f"{table} {name}: {d}" for d in differences(record, saved[name], version)]
            if table == "linetypes":
                # An R12 source has no element flags either: the saved plain dashes get theirs.
                held = "AC1009" if source.dxfversion == "AC1009" else version
                wanted, got = pattern(record, held), pattern(saved[name], held)
                if len(wanted) != len(got) or not all(a[0] == b[0] and same(a[1], b[1]) for a, b in zip(wanted, got)):
                    lines.append(f"{table} {name}: pattern {wanted} became {got}")
    return lines


def graphical_entities(doc):
    """Every entity of every layout and block, by handle."""
    found = {}
    for block in doc.blocks:
        for e in block:
            found[e.dxf.handle.upper()] = e
    return found


class SaveFidelityTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="ozkhost-fidelity-")
        cls.saved = {}
        for name in FIXTURE_FILES:
            stem = os.path.splitext(name)[0]
            workdir = os.path.join(cls.dir, stem)
            os.mkdir(workdir)
            outputs = {v: os.path.join(workdir, f"{stem}-{v}.dxf") for v in ORDER}
            script = "".join(f'SAVEAS {v} "{path}"\n' for v, path in outputs.items())
            proc = run_host(workdir, script, [os.path.join(FIXTURES, name)])
            cls.saved[name] = (proc, outputs)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def test_every_entity_and_layer_keeps_its_properties_in_every_version(self):
        # Used to go wrong: written from the model (another version, or a changed entity), entities and
        # layers lost true colour, colour book names, transparency, materials and plot styles.
        checked = 0
        for name in FIXTURE_FILES:
            proc, outputs = self.saved[name]
            if BINARY_ONLY in proc.stdout:
                outputs = {v: p for v, p in outputs.items() if v in ("R2018", "R2013")}
            elif NOT_IN_R12 in proc.stdout:
                outputs = {v: p for v, p in outputs.items() if v != "R12"}
            else:
                self.assertEqual(proc.returncode, 0, f"{name}: " + proc.stdout[-2000:])
            source = ezdxf.readfile(os.path.join(FIXTURES, name))
            wanted = graphical_entities(source)
            self.assertGreater(len(wanted), 0, name)
            for version, path in outputs.items():
                with self.subTest(fixture=name, version=version):
                    result = ezdxf.readfile(path)
                    self.assertEqual(result.dxfversion, VERSIONS[version])
                    got = graphical_entities(result)
                    expected = wanted
                    if version == "R12" and source.dxfversion != "AC1009":
                        # A later release's viewport means nothing in R12, which keeps its own in data.
                        expected = {h: e for h, e in wanted.items() if e.dxftype() != "VIEWPORT"}
                    self.assertEqual(sorted(got), sorted(expected))
                    lost = []
                    for handle, entity in expected.items():
                        lost += [f"{entity.dxftype()} {handle}: {d}"
                                 for d in differences(entity, got[handle], VERSIONS[version])]
                        checked += 1
                    layers = {l.dxf.name.upper(): l for l in result.layers}
                    for layer in source.layers:
                        self.assertIn(layer.dxf.name.upper(), layers)
                        lost += [f"LAYER {layer.dxf.name}: {d}"
                                 for d in differences(layer, layers[layer.dxf.name.upper()], VERSIONS[version])]
                    lost += record_differences(source, result, VERSIONS[version])
                    lost += [f"audit: {e.message}" for e in result.audit().errors]
                    self.assertEqual(lost[:20], [], f"{len(lost)} properties lost")
        self.assertGreater(checked, 1000)


if __name__ == "__main__":
    unittest.main()
