#!/usr/bin/python3
"""Reads DXF files with ezdxf and audits them: prints each file's errors and fixes, exits 1 when any
file fails to read or has audit errors. Usage: dxf_audit.py FILE.dxf..."""
import sys

import ezdxf


def main(paths):
    failed = False
    for path in paths:
        try:
            doc = ezdxf.readfile(path)
        except Exception as exc:  # a file ezdxf cannot read at all
            print(f"{path}: not readable: {type(exc).__name__}: {exc}")
            failed = True
            continue
        auditor = doc.audit()
        print(f"{path}: {doc.dxfversion} errors={len(auditor.errors)} fixes={len(auditor.fixes)} "
              f"modelspace={len(doc.modelspace())}")
        for entry in auditor.errors:
            print(f"  error: {entry.message}")
        failed = failed or bool(auditor.errors)
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
