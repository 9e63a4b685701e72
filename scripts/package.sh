#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage from a clean copy of the
# source tree in a temporary folder, so nothing is written beside the tree,
# and puts palettemaster_<version>_<arch>.deb and the log of its build
# (.build) into OUTPUT_FOLDER:
#   scripts/package.sh [--source] [--nocheck | --as-archive] [OUTPUT_FOLDER]
# (default: build-package). The build runs the test suite.
#   --source      also builds the source package (.dsc and .tar.xz) beside it
#   --nocheck     builds without the tests (DEB_BUILD_OPTIONS=nocheck and the
#                 nocheck profile)
#   --as-archive  builds as the archive's build machines do: with no network,
#                 no terminal and standard input from /dev/null, and, when
#                 started as root, as the unprivileged user nobody
# What the build lacks (dpkg-dev, the source package's build dependencies)
# is installed with apt-get, as root or through sudo. Ends by naming the .deb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/package.sh [--source] [--nocheck | --as-archive] [OUTPUT_FOLDER]"
build_source=false nocheck=false as_archive=false
while (($#)); do
  case $1 in
  --source) build_source=true ;;
  --nocheck) nocheck=true ;;
  --as-archive) as_archive=true ;;
  -*) echo "$usage" >&2; exit 2 ;;
  *) break ;;
  esac
  shift
done
if (($# > 1)) || { $nocheck && $as_archive; }; then
  echo "$usage" >&2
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

profiles=()
if $nocheck; then
  export DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS-}"
  profiles=(-Pnocheck)
fi
if ! (cd "$source" && dpkg-checkbuilddeps "${profiles[@]}" >/dev/null 2>&1); then
  apt_get build-dep -y -qq "${profiles[@]}" "$source"
fi

# As the archive builds: a network namespace of its own with nothing in it,
# a session of its own with no terminal, and as root the user nobody, with
# nobody's own environment (a home that does not exist, nologin as SHELL)
# and the temporary folder made above, given to it, as its only own files.
builder=()
if $as_archive; then
  if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$work"
    builder=(unshare --net setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env --
      env "DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS-}" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
  elif unshare --map-current-user --net true 2>/dev/null; then
    builder=(unshare --map-current-user --net)
  else
    echo "package.sh: no network namespace can be made here; building with the network" >&2
  fi
  builder+=(setsid --wait)
fi

echo "building the package in $work"
# dpkg-buildpackage writes the packages into the folder above the tree; its
# report is shown only when it fails.
what=-b
$build_source && what=
if ! (cd "$source" && "${builder[@]}" dpkg-buildpackage -us -uc "${profiles[@]}" $what) \
  </dev/null >"$work/build.log" 2>&1; then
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
