#!/usr/bin/env bash
# Builds the Debian package twice with scripts/package.sh, each time from a
# clean copy, and checks it: the same bytes both times, every entry of its
# file list, its fields, the hardening of the program, lintian on it and on
# the source package, and the program it installs.
#   package_test.sh SOURCE_FOLDER WORK_FOLDER
# Exits 77 (skipped) where the Debian package tools are missing.
set -euo pipefail
source_dir=$1
work=$2

skip() {
  echo "skipped: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

command -v dpkg-buildpackage >/dev/null ||
  skip "dpkg-buildpackage is missing (Debian's dpkg-dev provides it)"
if ! unmet=$(cd "$source_dir" && dpkg-checkbuilddeps 2>&1); then
  skip "the build dependencies are not installed: ${unmet#*: }"
fi
command -v hardening-check >/dev/null || skip "hardening-check is missing (Debian's devscripts provides it)"
command -v lintian >/dev/null || skip "lintian is missing"

# The work folder is this test's own: it is emptied only where it is empty
# already or holds the mark that an earlier run of the test left in it.
mark=.package-test
if [[ -e $work || -L $work ]] && ! [[ -d $work && ! -L $work && (-e $work/$mark || -z $(ls -A "$work")) ]]; then
  fail "$work holds files that this test did not make; it is left alone"
fi
rm -rf "$work"
mkdir -p "$work"
touch "$work/$mark"
# The two builds at once, each from its own copy in its own temporary
# folder: the first without the tests, the second as the archive builds,
# running them.
"$source_dir/scripts/package.sh" --source --nocheck "$work/first" >"$work/first.log" 2>&1 &
first=$!
DEB_BUILD_OPTIONS="parallel=$(($(nproc) > 4 ? 4 : $(nproc)))" \
  "$source_dir/scripts/package.sh" --as-archive "$work/second" >"$work/second.log" 2>&1 &
second=$!
first_status=0 second_status=0
wait "$first" || first_status=$?
wait "$second" || second_status=$?
for build in first second; do
  status=${build}_status
  if ((${!status} != 0)); then
    cat "$work/$build.log" >&2
    fail "scripts/package.sh did not build the $build package"
  fi
done

shopt -s nullglob
packages=("$work"/first/palettemaster_*.deb)
((${#packages[@]} == 1)) || fail "expected one palettemaster_*.deb, found ${#packages[@]}"
deb=${packages[0]}
name=${deb##*/}
cmp "$deb" "$work/second/$name" || fail "two builds of one source gave different packages"
# The suite ran in the build as the archive's, whole but for this test, and
# passed; with nocheck it was not even built.
archive_log=$work/second/${name%.deb}.build
grep -qE '^100% tests passed, 0 tests failed out of [0-9]+' "$archive_log" ||
  fail "the build as the archive's did not run the tests to a pass (its log: $archive_log)"
! grep -qE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: debian_package ' "$archive_log" ||
  fail "the package's own build ran the package test"
! grep -qE 'tests passed|unit_tests' "${deb%.deb}.build" || fail "the build with nocheck built or ran tests"

field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
arch=$(field Architecture)
[[ $arch == "$(dpkg --print-architecture)" ]] || fail "architecture $arch"
[[ $name == "palettemaster_${version}_${arch}.deb" ]] || fail "file name $name for version $version"
# The libraries the program links, by the names the shared-library
# dependencies give: terminfo alone for the terminal, and the C++ runtime.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort | tr '\n' ' ')
[[ $depends == "libc6 libgcc-s1 libstdc++6 libtinfo6 " ]] || fail "Depends: $(field Depends)"
changelog_signer=$(sed -n 's/^ -- \(.*>\)  .*/\1/p' "$source_dir/debian/changelog" | head -n 1)
[[ $(field Maintainer) == "$changelog_signer" ]] ||
  fail "Maintainer $(field Maintainer), the changelog is signed by $changelog_signer"

# Mode, owner and path of every entry.
expected="\
drwxr-xr-x root/root ./
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/palettemaster
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/bash-completion/
drwxr-xr-x root/root ./usr/share/bash-completion/completions/
-rw-r--r-- root/root ./usr/share/bash-completion/completions/palettemaster
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/palettemaster/
-rw-r--r-- root/root ./usr/share/doc/palettemaster/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/palettemaster/copyright
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/palettemaster.1.gz
drwxr-xr-x root/root ./usr/share/zsh/
drwxr-xr-x root/root ./usr/share/zsh/vendor-completions/
-rw-r--r-- root/root ./usr/share/zsh/vendor-completions/_palettemaster"
contents=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | sort -k3)
if [[ $contents != "$expected" ]]; then
  diff <(echo "$expected") <(echo "$contents") >&2 || true
  fail "the package's contents differ from the expected (above: < expected, > found)"
fi

root=$work/root
dpkg -x "$deb" "$root"
program=$root/usr/bin/palettemaster

# Every hardening item that the toolchain can give, each answered yes: the
# control-flow marking needs C start-up files built for it, which this
# distribution's are not. Stack clash protection is recognised by
# hardening-check only in the probing loop of a stack allocation of
# variable size, which this program makes none of; its fixed frames of more
# than a page are probed a page at a time, which the disassembly shows
# (on amd64), and every compiler command in the build log asks for it. The
# fortified calls are checked in the log too, as a program whose every call
# is proven safe when compiled has none left to fortify.
report=$(hardening-check --nocfprotection "$program") || fail "hardening-check: $report"
unanswered=$(grep -E '^ [A-Z]' <<<"$report" | grep -v -E ': yes|^ Control flow integrity: .*\(ignored\)$' || true)
[[ $unanswered == "" || $unanswered == " Stack clash protection: unknown, no -fstack-clash-protection instructions found" ]] ||
  fail "hardening-check: $unanswered"
if [[ -n $unanswered && $arch == amd64 ]]; then
  objdump -d --no-show-raw-insn -M intel "$program" |
    grep -A1 -E '^ +[0-9a-f]+:\s+sub +rsp,0x1000$' | grep -qE '^ +[0-9a-f]+:\s+or +QWORD PTR \[rsp\],0x0$' ||
    fail "no stack probes in the program: $unanswered"
fi
compiles=$(grep -E '^/(usr/)?bin/c\+\+ .* -c [^ ]+\.cpp$' "${deb%.deb}.build" || true)
[[ -n $compiles ]] || fail "no compiler command in the build log"
if unfortified=$(grep -v -e '-D_FORTIFY_SOURCE=[23]' <<<"$compiles"); then
  fail "compiled without fortified calls: $unfortified"
fi
if unprotected=$(grep -v -e '-fstack-clash-protection' <<<"$compiles"); then
  fail "compiled without stack clash protection: $unprotected"
fi

# lintian on the package and on the source package: nothing but the tags
# that are known and explained (the fortify one, for the reason above).
dsc=("$work"/first/palettemaster_*.dsc)
((${#dsc[@]} == 1)) || fail "expected one source package, found ${#dsc[@]}"
lintian_report=$(lintian --pedantic -I --tag-display-limit 0 "$deb" "${dsc[0]}" 2>/dev/null) ||
  fail "lintian failed: $lintian_report"
unexplained=$(grep -v -E '^I: palettemaster: hardening-no-fortify-functions ' <<<"$lintian_report" || true)
[[ -z $unexplained ]] || fail "lintian: $unexplained"

gzip -t "$root/usr/share/man/man1/palettemaster.1.gz" || fail "the manual page is not gzip data"
changelog_top=$(zcat "$root/usr/share/doc/palettemaster/changelog.gz" | head -n 1)
[[ $changelog_top == "palettemaster ($version) "* ]] || fail "changelog starts: $changelog_top"
# The licence terms, indented in the copyright file, are LICENSE's own.
terms=$(sed -n '/^License:/,$p' "$root/usr/share/doc/palettemaster/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//')
[[ $terms == "$(sed '1,/^Copyright /d' "$source_dir/LICENSE" | tail -n +2)" ]] ||
  fail "the copyright file does not carry the terms of LICENSE"

# The program says the upstream version: 2.3 of 2.3, 2.3-1, 2.3+b1 or 1:2.3-1.
[[ ${version#*:} =~ ^[0-9]+(\.[0-9]+)* ]] || fail "no upstream version in the package's version $version"
upstream=${BASH_REMATCH[0]}
said=$("$program" --version) || fail "the installed program failed on --version"
[[ $said == "palettemaster $upstream" ]] || fail "--version printed \"$said\", the package is $version"

# The package's own installed-program test, on the program unpacked here.
mkdir "$work/installed-test"
PATH="$root/usr/bin:$PATH" AUTOPKGTEST_TMP="$work/installed-test" sh "$source_dir/debian/tests/installed" ||
  fail "debian/tests/installed failed on the unpacked program"

echo "package $name: built twice alike; contents, fields, hardening, lintian and --version as expected"
