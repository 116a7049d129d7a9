"""What the benchmarks of whole runs share: one process, timed whole."""
import os
import subprocess
import sys
import time


def run(argv, env=None):
    """Wall seconds and peak resident megabytes of one process. A process that fails ends the
    benchmark, with its status and what it wrote to its error output."""
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        process = subprocess.Popen(argv, stdout=null, stderr=subprocess.PIPE, env=env)
        _, status, usage = os.wait4(process.pid, 0)
        code = os.waitstatus_to_exitcode(status)
        error = process.stderr.read().decode(errors="replace")
        process.stderr.close()
    seconds = time.perf_counter() - start
    if code != 0:
        sys.exit(f"{argv[0]} failed with status {code}:\n{error}")
    return seconds, usage.ru_maxrss / 1024.0
