#!/usr/bin/python3
"""Times ezdxf reading a DXF file and saving it again, for comparison with dxf_io_bench."""
import os
import resource
import sys
import time

import ezdxf

src, dst = sys.argv[1], sys.argv[2]
megabytes = os.path.getsize(src) / 1e6
with open("/proc/self/statm") as statm:
    baseline = int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") / (1024 * 1024)
t0 = time.perf_counter()
doc = ezdxf.readfile(src)
t1 = time.perf_counter()
doc.saveas(dst)
t2 = time.perf_counter()
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
print(f"file {megabytes:.1f} MB  read {t1 - t0:.3f} s ({megabytes / (t1 - t0):.1f} MB/s)  "
      f"write {t2 - t1:.3f} s ({megabytes / (t2 - t1):.1f} MB/s)  peak {peak:.1f} MB ({peak / megabytes:.2f} x file; "
      f"{(peak - baseline) / megabytes:.2f} x file above the {baseline:.1f} MB held before reading)")
