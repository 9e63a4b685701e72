#!/usr/bin/env bash
# Builds with g++ and with clang, warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

for compiler in g++ clang++; do
  dir=build-test-$compiler
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=$compiler -DCMAKE_CXX_FLAGS=-Werror >/dev/null
  cmake --build "$dir" -j"$jobs"
done
ctest --test-dir build-test-g++ --output-on-failure --no-tests=error -j"$jobs"
