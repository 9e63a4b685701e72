#!/usr/bin/env bash
# Builds the editor and starts it on a generated sample 123.CNF in a scratch
# folder, for a first look without the spreadsheet at hand. The sample and
# its backup stay in scratch/ for the next try; delete the folder to start
# afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target palettemaster make_sample_cnf >/dev/null
mkdir -p scratch
[ -e scratch/123.CNF ] || ./build/make_sample_cnf scratch >/dev/null
exec ./build/palettemaster scratch
