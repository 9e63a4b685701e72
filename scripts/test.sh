#!/usr/bin/env bash
# Builds with g++ and with clang, warnings as errors, and runs every test,
# unit and end to end, of both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

for compiler in g++ clang++; do
  dir=build-test-$compiler
  echo "== building with $compiler"
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=$compiler -DCMAKE_CXX_FLAGS=-Werror >/dev/null
  cmake --build "$dir" -j"$jobs"
done
for compiler in g++ clang++; do
  echo "== testing the $compiler build"
  ctest --test-dir "build-test-$compiler" --output-on-failure --no-tests=error -j"$jobs"
done
