#!/usr/bin/env bash
# Builds the benchmark in release mode and runs it: bench/run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPALETTEMASTER_TESTS=OFF -DPALETTEMASTER_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target bench_editor >/dev/null
exec ./build-bench/bench/bench_editor "$@"
