#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh, checks what it holds,
# unpacks it into a scratch root and runs the program it installs.
#   package_test.sh SOURCE_FOLDER WORK_FOLDER
# Exits 77 (skipped) where the Debian package tools are missing.
set -euo pipefail
source_dir=$1
work=$2

for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (Debian's dpkg and dpkg-dev provide the package tools)"
    exit 77
  fi
done

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
if ! "$source_dir/scripts/package.sh" "$work/build" >"$work/package.log" 2>&1; then
  cat "$work/package.log" >&2
  fail "scripts/package.sh did not build the package"
fi

shopt -s nullglob
packages=("$work"/build/palettemaster_*.deb)
((${#packages[@]} == 1)) || fail "expected one palettemaster_*.deb, found ${#packages[@]}"
deb=${packages[0]}

version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[[ $arch == "$(dpkg --print-architecture)" ]] || fail "architecture $arch"
[[ ${deb##*/} == "palettemaster_${version}_${arch}.deb" ]] || fail "file name ${deb##*/} for version $version"
depends=$(dpkg-deb -f "$deb" Depends)
# The program uses terminfo alone, so its runtime is the terminfo library.
[[ $depends == *libtinfo6* ]] || fail "Depends: $depends"

# Mode, owner and path of every entry: the program, its manual page, the
# copyright file and the changelog, the folders that hold them, nothing else.
expected="\
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/palettemaster
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/palettemaster/
-rw-r--r-- root/root ./usr/share/doc/palettemaster/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/palettemaster/copyright
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/palettemaster.1.gz"
contents=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | sort -k3)
if [[ $contents != "$expected" ]]; then
  diff <(echo "$expected") <(echo "$contents") >&2 || true
  fail "the package's contents differ from the expected (above: < expected, > found)"
fi

root=$work/root
dpkg -x "$deb" "$root"

gzip -t "$root/usr/share/man/man1/palettemaster.1.gz" || fail "the manual page is not gzip data"
zcat "$root/usr/share/man/man1/palettemaster.1.gz" | grep -q '^\.TH PALETTEMASTER 1 ' ||
  fail "the compressed manual page is not palettemaster(1)"
changelog_top=$(zcat "$root/usr/share/doc/palettemaster/changelog.gz" | head -n 1)
[[ $changelog_top == "palettemaster ($version) "* ]] || fail "changelog starts: $changelog_top"
# The licence terms, indented in the copyright file, are LICENSE's own.
terms=$(sed -n '/^License:/,$p' "$root/usr/share/doc/palettemaster/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//')
[[ $terms == "$(sed '1,/^Copyright /d' "$source_dir/LICENSE" | tail -n +2)" ]] ||
  fail "the copyright file does not carry the terms of LICENSE"

said=$("$root/usr/bin/palettemaster" --version) || fail "the installed program failed on --version"
[[ $said == "palettemaster $version" ]] || fail "--version printed \"$said\", the package is $version"

echo "package ${deb##*/}: contents, documents and the installed program's --version as expected"
