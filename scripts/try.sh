#!/usr/bin/env bash
# Builds the editor and starts it on a generated sample 123.CNF in a scratch
# folder, for a first look without the spreadsheet at hand. The sample and
# its backup stay in scratch/ for the next try; delete the folder to start
# afresh. It says what it is doing as it goes; the build's own output shows
# only where the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
say() { echo "try.sh: $*"; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Runs a step quietly; on failure its output, then the failure.
quietly() {
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    say "failed: $*" >&2
    exit 1
  fi
}
say "configuring the build in build/ (cmake)"
quietly cmake -S . -B build
say "building palettemaster and the sample maker, on $(nproc) cores (the first time takes a while)"
quietly cmake --build build -j"$(nproc)" --target palettemaster make_sample_cnf
mkdir -p scratch
if [ -e scratch/123.CNF ]; then
  say "using the sample configuration in scratch/ from the last try"
else
  say "making a sample configuration, scratch/123.CNF"
  quietly ./build/make_sample_cnf scratch
fi
say "starting the editor on scratch/123.CNF (F4 saves, Esc quits)"
rm -f "$log"
trap - EXIT
exec ./build/palettemaster scratch
