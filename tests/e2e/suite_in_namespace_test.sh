#!/usr/bin/env bash
# The end-to-end suite in a PID namespace of its own, with SHELL naming a
# shell that lets nobody in (as a build user's login shell does) and, beside
# it, a process that the suite did not start. The suite must pass, the
# tests that send real signals to panes whose command has ended among it,
# and the bystander must be alive afterwards. Were a signal ever sent to a
# pid that stands for many processes, it could end only what the namespace
# holds, and the bystander would show it.
#   suite_in_namespace_test.sh E2E_TESTS
# Exits 77 (skipped) where no PID namespace can be made here.
set -euo pipefail

skip() {
  echo "skipped: $*"
  exit 77
}

if [ "${1-}" = --inside ]; then
  e2e_tests=$2
  sleep 600 &
  bystander=$!
  status=0
  timeout --kill-after=5 240 env SHELL="$3" "$e2e_tests" --gtest_brief=1 || status=$?
  if ! kill -0 "$bystander" 2>/dev/null; then
    echo "FAILED: the process started beside the suite was ended" >&2
    exit 1
  fi
  kill "$bystander"
  case $status in
  0) echo "the suite passed with SHELL=$3, and the process beside it lives" ;;
  124 | 137) echo "FAILED: the suite did not end within its time" >&2 ;;
  *) echo "FAILED: the suite ended with status $status" >&2 ;;
  esac
  exit "$status"
fi

e2e_tests=$1
command -v unshare >/dev/null || skip "unshare is missing (util-linux provides it)"
namespace=(unshare --pid --fork --kill-child --mount-proc)
# Without root, a user namespace of the user's own gives the rights to make
# the others; the tests see the same user as outside.
[ "$(id -u)" -eq 0 ] || namespace=(unshare --map-current-user --pid --fork --kill-child --mount-proc)
"${namespace[@]}" true 2>/dev/null || skip "no PID namespace can be made here"

no_login=/usr/sbin/nologin
[ -x "$no_login" ] || no_login=/bin/false
outer=$(stat -L -c %i /proc/self/ns/pid)
OUTER_PID_NAMESPACE=$outer "${namespace[@]}" bash "$0" --inside "$e2e_tests" "$no_login"
