#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, every platform library and the module instrumented
# for coverage under ASan and UBSan, and runs each target from its seed corpus (the DXF reader and
# the module's runs with the DXF dictionary). A crash, a leak, a sanitizer report or an input slower
# than 10 s (60 s for a module run) fails the run; the input that did it is kept in
# build-fuzz/findings/ (run the target on it to see it again).
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET [PROCESSES_PER_TARGET]]     (default: 60 s, 1 process)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
processes=${2:-1}
build=build-fuzz
targets=(dxf_reader:dxf lisp_reader:lisp command_line:command_line sat_reader:sat sab_reader:sab
         resource_script:resource_script module_run:module)

scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DOZK_FUZZ=ON >/dev/null
names=()
for entry in "${targets[@]}"; do names+=("fuzz_${entry%%:*}"); done
cmake --build "$build" -j "${OZK_JOBS:-$(nproc)}" --target "${names[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_odr_violation=0:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
for entry in "${targets[@]}"; do
  name=${entry%%:*}
  seeds=tests/fuzz/corpus/${entry#*:}
  # The corpus grows in the build folder; the seeds in the repository stay as they are.
  work=$build/corpus/${entry#*:}
  mkdir -p "$work"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build/findings/$name-")
  # Drawings for the reader and for the module's runs alike. A run may take apart ten million pieces
  # of blocks, about 25 s under the sanitizers: slower than that is a fault.
  case $name in dxf_reader | module_run) options+=(-dict=tests/fuzz/dxf.dict) ;; esac
  [ "$name" = module_run ] && options+=(-timeout=60)
  [ "$processes" -gt 1 ] && options+=(-fork="$processes")
  log=$build/fuzz_$name.log
  echo "fuzz_$name: $seconds s, $processes process(es)"
  if ! "$build/bin/fuzz_$name" "${options[@]}" "$work" "$seeds" >"$log" 2>&1; then
    tail -40 "$log"
    echo "fuzz_$name found a fault; the input is in $build/findings/" >&2
    exit 1
  fi
  # The last status line tells how far it got: executions, coverage (edges) and features.
  grep -E '^#[0-9]+' "$log" | tail -1 | sed "s/^/fuzz_$name: /"
  grep -E 'stat::number_of_executed_units' "$log" | tail -1 | sed "s/^/fuzz_$name: /" || true
done
