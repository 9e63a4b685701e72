#!/usr/bin/env bash
# Builds with g++ and with clang, warnings as errors, and runs every test,
# unit and end to end, of both builds; then runs the suite once more on a
# clang build with AddressSanitizer and UndefinedBehaviorSanitizer. A leak,
# a bad access or undefined behaviour ends the program that met it with a
# report and a failing status, in the unit tests and in every run of the
# editor that the end-to-end tests start.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

sanitizers=address,undefined
declare -A flags=(
  [g++]=-Werror
  [clang++]=-Werror
  [sanitized]="-Werror -fsanitize=$sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer"
)
declare -A compilers=([g++]=g++ [clang++]=clang++ [sanitized]=clang++)
builds=(g++ clang++ sanitized)

for build in "${builds[@]}"; do
  dir=build-test-$build
  echo "== building $build"
  # The benchmark is built too (not run), so that it keeps up with the code.
  extra=(-DPALETTEMASTER_BENCH=ON)
  [[ $build == sanitized ]] && extra=(-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=$sanitizers)
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER="${compilers[$build]}" -DCMAKE_CXX_FLAGS="${flags[$build]}" \
    "${extra[@]}" >/dev/null
  cmake --build "$dir" -j"$jobs"
done

for build in "${builds[@]}"; do
  echo "== testing the $build build"
  excluded=()
  # The package test builds and checks a package of its own, unsanitized,
  # which the first two runs have done already.
  [[ $build == sanitized ]] && excluded=(-E '^debian_package$')
  ctest --test-dir "build-test-$build" --output-on-failure --no-tests=error -j"$jobs" "${excluded[@]}"
done
