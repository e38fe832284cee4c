#!/usr/bin/env bash
# check_exports.sh <library> <expected-dir>
# Compares the export table of a built library with the names listed in the
# *.txt files of <expected-dir> (one name per line): the library must export
# exactly those names, undecorated, and nothing else.
set -u
library=$1 expected_dir=$2

expected=$(cat "$expected_dir"/*.txt 2>/dev/null | sed 's/#.*//' | grep -v '^[[:space:]]*$' | sort -u)

case "$library" in
  *.dll)
    actual=$(i686-w64-mingw32-objdump -p "$library" |
      awk '/\[Ordinal\/Name Pointer\] Table/ {table = 1; next}
           table && /^\t\[/ {print $NF; next}
           table && !/^\t\[/ {table = 0}' | sort -u) ;;
  *)
    actual=$(nm -D --defined-only "$library" | awk '{print $NF}' |
      grep -v -E '^(_init|_fini|_edata|_end|__bss_start)$' | sort -u) ;;
esac

missing=$(comm -23 <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | grep -v '^$')
extra=$(comm -13 <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | grep -v '^$')

echo "$(basename "$library"): $(printf '%s\n' "$actual" | grep -c .) exports, $(printf '%s\n' "$expected" | grep -c .) expected"
[ -n "$missing" ] && printf 'missing: %s\n' $missing
[ -n "$extra" ] && printf 'unexpected: %s\n' $extra
if [ -z "$missing" ] && [ -z "$extra" ]; then
  echo "[  PASSED  ] 1 test."
else
  echo "[  FAILED  ] 1 test."
  exit 1
fi
