#!/usr/bin/env bash
# The manual page as it is installed: mandoc reads it without a message of
# any kind (its date among them), and its header names the program's
# version and release date as the build has them.
#   manual_page_test.sh MANUAL_PAGE VERSION DATE
# Exits 77 (skipped) where mandoc is not installed.
set -euo pipefail
page=$1 version=$2 date=$3
command -v mandoc >/dev/null || { echo "skipped: mandoc is missing (Debian's mandoc provides it)"; exit 77; }
header=$(head -n 1 "$page")
expected=".TH PALETTEMASTER 1 $date \"palettemaster $version\" \"User Commands\""
if [[ $header != "$expected" ]]; then
  echo "FAILED: the header reads: $header" >&2
  echo "        expected:         $expected" >&2
  exit 1
fi
if ! report=$(mandoc -T lint "$page" 2>&1) || [[ -n $report ]]; then
  echo "FAILED: mandoc -T lint: $report" >&2
  exit 1
fi
echo "manual page: header $date, palettemaster $version; mandoc has nothing to say"
