#!/usr/bin/env bash
# run_all_sessions.sh <source-dir> <command>...
# Runs the host simulator command from the source directory on every sample
# session at once, as scripts/build.sh does, and passes when it ran them all
# in the order of their names.
set -u
cd "$1" || exit 1
shift
sessions=(examples/sample/session-*.txt)
output=$("$@" "${sessions[@]}" 2>&1)
status=$?
headers=$(printf '%s\n' "$output" | sed -n 's/^== //p')
expected=$(printf '%s\n' "${sessions[@]##*/}" | LC_ALL=C sort)
if [ "$status" -eq 0 ] && [ "$headers" = "$expected" ]; then
  echo "${#sessions[@]} sessions ran in one process"
  echo "[  PASSED  ] 1 test."
else
  printf '%s\n' "$output" | tail -n 40
  echo "host_sim exited with status $status; sessions run: $(echo $headers)"
  echo "[  FAILED  ] 1 test."
  exit 1
fi
