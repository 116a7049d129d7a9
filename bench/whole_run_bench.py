#!/usr/bin/python3
"""The whole run a user makes, timed as one process: open a drawing, `(c:ozkpro K)` with the zoom it
queues, SAVEAS, QUIT, in `ozkhost --no-gui --script`; beside it the same picture made with ezdxf by
bench/ezdxf_axonometry.py. The two run in turn (ours, peer, ours, peer, ...) on the same generated
drawing, and the ratios are taken pair by pair, so a machine that drifts in speed affects both.

Usage: bench/whole_run_bench.py [--build DIR] [--runs N] [--kind K] [--options NAME=VALUE,...]... [COUNTS...]
Prints, per count, the medians of wall time and peak memory of both, the median of the pairwise
speed ratios, and peak memory against the input and output file sizes together. Each --options gives
one more run of ours with the module's options set so (--options curves=exact --options curves=splines
times both side by side); without any, ours runs with the defaults.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

from timed_process import run

HERE = os.path.dirname(os.path.abspath(__file__))


def megabytes(path):
    return os.path.getsize(path) / 1e6


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=0, help="runs of each (default: 5, 3 and 1 by size)")
    parser.add_argument("--kind", type=int, default=0)
    parser.add_argument("--options", action="append", default=[],
                        help="NAME=VALUE,... : the module's options for one variant of our run")
    parser.add_argument("counts", type=int, nargs="*", default=[10000, 100000, 1000000])
    args = parser.parse_args()
    variants = args.options or [""]
    host = os.path.join(args.build, "bin", "ozkhost")
    maker = os.path.join(args.build, "bin", "make_bench_drawing")
    peer = os.path.join(HERE, "ezdxf_axonometry.py")

    with tempfile.TemporaryDirectory() as work:
        # The module keeps its options between sessions: each variant has settings of its own, none
        # the user's.
        envs = [dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, f"config-{v}")) for v in range(len(variants))]
        for n in args.counts:
            source = os.path.join(work, f"in-{n}.dxf")
            ours_out = os.path.join(work, f"ours-{n}.dxf")
            peer_out = os.path.join(work, f"peer-{n}.dxf")
            subprocess.run([maker, str(n), source], check=True, stdout=subprocess.DEVNULL)
            scripts = []
            for v, options in enumerate(variants):
                script = os.path.join(work, f"run-{n}-{v}.scr")
                with open(script, "w") as f:
                    for option in filter(None, options.split(",")):
                        name, value = option.split("=", 1)
                        f.write(f'(ozkpro-option "{name}" "{value}")\n')
                    f.write(f"(c:ozkpro {args.kind})\nSAVEAS {ours_out}-{v}\nQUIT\n")
                scripts.append(script)
            runs = args.runs or (5 if n <= 10000 else 3 if n <= 100000 else 1)
            ours = [[] for _ in variants]
            theirs = []
            for _ in range(runs):
                for v, script in enumerate(scripts):
                    ours[v].append(run([host, "--no-gui", "--script", script, source], envs[v]))
                theirs.append(run(["/usr/bin/python3", peer, source, peer_out, str(args.kind)]))
                for path in [f"{ours_out}-{v}" for v in range(len(variants))] + [peer_out]:
                    if not os.path.exists(path) or megabytes(path) == 0:
                        sys.exit(f"{path} was not written")
            peer_time = statistics.median(t for t, _ in theirs)
            peer_peak = statistics.median(m for _, m in theirs)
            print(f"{n:>8} entities, {runs} runs each: input {megabytes(source):.1f} MB, ezdxf's output "
                  f"{megabytes(peer_out):.1f} MB")
            for v, options in enumerate(variants):
                out = f"{ours_out}-{v}"
                ratios = [p[0] / o[0] for o, p in zip(ours[v], theirs)]
                files = megabytes(source) + megabytes(out)
                our_time = statistics.median(t for t, _ in ours[v])
                our_peak = statistics.median(m for _, m in ours[v])
                print(f"         ozkhost {options or 'defaults':<24} {our_time:8.3f} s  peak {our_peak:7.1f} MB "
                      f"({our_peak / files:.2f} x input + output), output {megabytes(out):.1f} MB; "
                      f"ezdxf / ozkhost {statistics.median(ratios):.1f} x (pairs {min(ratios):.1f} to {max(ratios):.1f})")
            print(f"         ezdxf   {peer_time:8.3f} s  peak {peer_peak:7.1f} MB", flush=True)


if __name__ == "__main__":
    main()
