#!/usr/bin/env bash
# run_session.sh <expected> <command>...
# Runs the host simulator command and compares everything it printed, on
# standard output and standard error, with the expected file byte for byte.
set -u
expected=$1
shift
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT

# A session names its files relative to its own directory.
(cd "$(dirname "$expected")" && "$@") >"$actual" 2>&1
status=$?

fail() {
  echo "$1"
  echo "[  FAILED  ] 1 test."
  exit 1
}

[ -f "$expected" ] || fail "no expected output $expected: write it with tests/examples/regenerate.sh"
if ! cmp -s "$expected" "$actual"; then
  diff -u --label "$(basename "$expected")" --label "host_sim output" "$expected" "$actual"
  fail "the output differs from $(basename "$expected")"
fi
[ "$status" -eq 0 ] || fail "host_sim exited with status $status"
echo "$(basename "$expected"): output as expected"
echo "[  PASSED  ] 1 test."
