#!/usr/bin/python3
"""The batch converter on many real-sized drawings: `ozkpro *.dxf -O DIR --jobs 1` against `--jobs N`,
in turn, on the same generated drawings.

Usage: bench/batch_bench.py [--build DIR] [--files 100] [--entities 2000] [--jobs N] [--runs 3]
       bench/batch_bench.py --planning 1000,3000,10000 [--build DIR]
Prints the medians of wall time, the speed-up of N workers over one, the largest single process
and the peak of all of the converter's processes together (sampled from /proc every 20 ms). With
--planning: the time to plan batches of that many inputs (the last input's output collides with the
first's, so the plan is refused once made, and nothing runs).
"""
import argparse
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time


def tree_rss_megabytes(root):
    """Resident memory of a process and all its descendants now."""
    children = {}
    rss = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
            rss[int(entry)] = int(fields[21]) * os.sysconf("SC_PAGE_SIZE")
        except (OSError, IndexError, ValueError):
            continue
    total, stack = 0, [root]
    while stack:
        pid = stack.pop()
        total += rss.get(pid, 0)
        stack.extend(children.get(pid, []))
    return total / 1e6


def run(argv):
    """Wall seconds, the largest single process (MB) and the sampled peak of the whole tree (MB)."""
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    peak = [0.0]
    done = threading.Event()

    def sample():
        while not done.is_set():
            peak[0] = max(peak[0], tree_rss_megabytes(process.pid))
            done.wait(0.02)

    sampler = threading.Thread(target=sample)
    sampler.start()
    _, status, usage = os.wait4(process.pid, 0)
    done.set()
    sampler.join()
    seconds = time.perf_counter() - start
    error = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv[:3])} ... failed:\n{error}")
    return seconds, usage.ru_maxrss / 1024.0, peak[0]


def planning(converter, maker, counts):
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "sub"))
        first = os.path.join(work, "p0.dxf")
        subprocess.run([maker, "10", first], check=True, stdout=subprocess.DEVNULL)
        shutil.copy(first, os.path.join(work, "sub", "p0.dxf"))
        made = 1
        for count in counts:
            for i in range(made, count):
                shutil.copy(first, os.path.join(work, f"p{i}.dxf"))
            made = max(made, count)
            inputs = [os.path.join(work, f"p{i}.dxf") for i in range(count)] + [os.path.join(work, "sub", "p0.dxf")]
            start = time.perf_counter()
            done = subprocess.run([converter] + inputs + ["-O", os.path.join(work, "out")], capture_output=True)
            seconds = time.perf_counter() - start
            if done.returncode != 2 or b"both be written" not in done.stderr:
                sys.exit(f"planning {count} inputs: {done.stderr.decode(errors='replace')}")
            print(f"  {count:6} inputs planned in {seconds:6.2f} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--files", type=int, default=100)
    parser.add_argument("--entities", type=int, default=2000)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--planning", help="input counts to plan, such as 1000,3000,10000")
    args = parser.parse_args()
    converter = os.path.join(args.build, "bin", "ozkpro")
    maker = os.path.join(args.build, "bin", "make_bench_drawing")
    if args.planning:
        planning(converter, maker, [int(n) for n in args.planning.split(",")])
        return

    with tempfile.TemporaryDirectory() as work:
        for i in range(args.files):
            subprocess.run([maker, str(args.entities + i), os.path.join(work, f"drawing{i:03}.dxf")], check=True,
                           stdout=subprocess.DEVNULL)
        inputs = sorted(glob.glob(os.path.join(work, "drawing*.dxf")))
        megabytes = sum(os.path.getsize(p) for p in inputs) / 1e6
        results = {1: [], args.jobs: []}
        for _ in range(args.runs):
            for jobs in results:
                out = os.path.join(work, f"out{jobs}")
                results[jobs].append(run([converter] + inputs + ["-O", out, "--jobs", str(jobs), "--quiet"]))
                written = glob.glob(os.path.join(out, "*.dxf"))
                if len(written) != args.files:
                    sys.exit(f"--jobs {jobs} wrote {len(written)} of {args.files} pictures")
        print(f"{args.files} drawings of about {args.entities} entities ({megabytes:.1f} MB), {args.runs} runs each, "
              f"{os.cpu_count()} processors")
        for jobs, runs in results.items():
            print(f"  --jobs {jobs:<3} {statistics.median(r[0] for r in runs):7.2f} s  largest process "
                  f"{statistics.median(r[1] for r in runs):6.1f} MB  all processes at once "
                  f"{statistics.median(r[2] for r in runs):7.1f} MB")
        speedups = [a[0] / b[0] for a, b in zip(results[1], results[args.jobs])]
        print(f"  speed-up of --jobs {args.jobs} over --jobs 1: {statistics.median(speedups):.1f} x "
              f"(runs {min(speedups):.1f} to {max(speedups):.1f})")


if __name__ == "__main__":
    main()
