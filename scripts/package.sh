#!/usr/bin/env bash
# Builds the Debian package from a release build without the tests:
#   scripts/package.sh [BUILD_FOLDER]     (default: build-package)
# and ends by naming the folder that holds palettemaster_<version>_<arch>.deb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$root/build-package}")

cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
  -DPALETTEMASTER_TESTS=OFF -DPALETTEMASTER_BENCH=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)"
rm -f "$dir"/palettemaster_*.deb
# cpack's report is shown only when it fails.
if ! report=$(cd "$dir" && cpack -G DEB 2>&1); then
  printf '%s\n' "$report" >&2
  exit 1
fi

package=$(cd "$dir" && ls palettemaster_*.deb)
echo "The package $package is in $dir"
