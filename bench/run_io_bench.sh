#!/usr/bin/env bash
# Reads and writes generated drawings of 10^4 to 10^6 entities with our DXF layer and with ezdxf.
# Usage: bench/run_io_bench.sh [BUILD_DIR] [COUNTS...]
set -euo pipefail
build=${1:-build}
shift || true
counts=("${@:-10000 100000 1000000}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in ${counts[@]}; do
  "$build/bin/make_bench_drawing" "$n" "$work/in-$n.dxf"
  echo "== $n entities"
  printf 'ozkpro: '; "$build/bin/dxf_io_bench" "$work/in-$n.dxf" "$work/out-$n.dxf"
  printf 'ezdxf:  '; /usr/bin/python3 "$(dirname "$0")/ezdxf_io_bench.py" "$work/in-$n.dxf" "$work/ezdxf-$n.dxf"
done
