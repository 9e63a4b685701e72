#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage from a clean copy of the
# source tree in a temporary folder, so nothing is written beside the tree,
# and puts palettemaster_<version>_<arch>.deb and the log of its build
# (.build) into OUTPUT_FOLDER:
#   scripts/package.sh [--source] [OUTPUT_FOLDER]   (default: build-package)
# --source also builds the source package (.dsc and .tar.xz) beside it.
# What the build lacks (dpkg-dev, the source package's build dependencies)
# is installed with apt-get, as root or through sudo. Ends by naming the .deb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_source=false
if [ "${1-}" = --source ]; then
  build_source=true
  shift
fi
if (($# > 1)); then
  echo "usage: scripts/package.sh [--source] [OUTPUT_FOLDER]" >&2
  exit 2
fi
out=$(realpath -m "${1:-$root/build-package}")

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "package.sh: not root and no sudo to run: $*" >&2
    exit 1
  fi
}

apt_updated=false
apt_get() {
  $apt_updated || as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  apt_updated=true
  as_root env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}

command -v dpkg-buildpackage >/dev/null || apt_get install -y -qq dpkg-dev

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source=$work/palettemaster
mkdir "$source"
# The files of the tree as they are now, tracked or new, without what git
# ignores (the build folders); outside git, all but the build folders.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar -c --null -T - -f -) | tar -x -C "$source"
else
  tar -c -C "$root" --exclude='./build*' --exclude=./scratch --exclude=./.git -f - . |
    tar -x -C "$source"
fi

if ! (cd "$source" && dpkg-checkbuilddeps >/dev/null 2>&1); then
  apt_get build-dep -y -qq "$source"
fi

echo "building the package in $work"
# dpkg-buildpackage writes the packages into the folder above the tree; its
# report is shown only when it fails.
what=-b
$build_source && what=
if ! (cd "$source" && dpkg-buildpackage -us -uc $what) >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 1
fi

shopt -s nullglob
packages=("$work"/palettemaster_*.deb)
if ((${#packages[@]} != 1)); then
  echo "package.sh: expected one palettemaster_*.deb, found ${#packages[@]}" >&2
  exit 1
fi
deb=${packages[0]##*/}
mkdir -p "$out"
# Packages of an earlier build go, so the folder holds one of each.
rm -f "$out"/palettemaster_*.deb "$out"/palettemaster_*.build "$out"/palettemaster_*.dsc \
  "$out"/palettemaster_*.tar.xz
cp "$work/$deb" "$out/"
cp "$work/build.log" "$out/${deb%.deb}.build"
$build_source && cp "$work"/palettemaster_*.dsc "$work"/palettemaster_*.tar.xz "$out/"
echo "The package is $out/$deb"
