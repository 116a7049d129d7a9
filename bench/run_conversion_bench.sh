#!/usr/bin/env bash
# Converts generated drawings of 10^4 to 10^6 mixed entities and sets the time beside reading and
# writing the same drawing. Usage: bench/run_conversion_bench.sh [BUILD_DIR] [COUNTS...]
set -euo pipefail
build=${1:-build}
shift || true
counts=("${@:-10000 100000 1000000}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in ${counts[@]}; do
  "$build/bin/make_bench_drawing" "$n" "$work/in-$n.dxf"
  printf '%8s: ' "$n"
  "$build/bin/conversion_bench" "$work/in-$n.dxf" "$work/out-$n.dxf"
done
