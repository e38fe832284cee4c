#!/usr/bin/env bash
# regenerate.sh [session.txt...]
# Writes the .expected file of each named sample session (all of them when
# none is named) from the output of the Linux build's host simulator. Build
# first (cmake --build --preset linux), then check the changes by eye with
# git diff before committing them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/linux
host_sim=$build/examples/host_sim
[ -x "$host_sim" ] || { echo "no $host_sim: build the linux preset first" >&2; exit 1; }

libraries=(--tessary "$build/libTessary.so")
[ -f "$build/libVandor.so" ] && libraries+=(--vandor "$build/libVandor.so")

if [ $# -eq 0 ]; then set -- "$root"/examples/sample/session-*.txt; fi
for session in "$@"; do
  session=$(cd "$(dirname "$session")" && pwd)/$(basename "$session")
  expected=${session%.txt}.expected
  # The tests run every session alone, in its own directory, with the
  # libraries given by path.
  (cd "$(dirname "$session")" && "$host_sim" "${libraries[@]}" --sheet "$root/examples/sample/sheet.csv" "$session") >"$expected" 2>&1 ||
    echo "warning: host_sim exited with status $? on $session" >&2
  echo "wrote $expected"
done
