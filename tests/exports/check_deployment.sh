#!/usr/bin/env bash
# check_deployment.sh <dist directory> <include directory>
# The deployable files: Tessary.dll, Vandor.dll and Bramblet.exe without
# symbols or DWARF sections, each naming its <file>.debug in a gnu debuglink;
# the .debug files hold the debug information; the public headers as in the
# tree.
set -u
dist=$1 headers=$2
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

for file in Tessary.dll Vandor.dll Bramblet.exe; do
  sections=$(i686-w64-mingw32-objdump -h "$dist/$file" 2>&1) || { fail "$file: $sections"; continue; }
  grep -q '\.debug_' <<<"$sections" && fail "$file keeps debug sections"
  link=$(i686-w64-mingw32-objcopy --dump-section .gnu_debuglink=/dev/stdout "$dist/$file" /dev/null 2>/dev/null |
    tr -d '\0' | head -c 64)
  [[ $link == "$file.debug"* ]] || fail "$file: debug link '$link'"
  i686-w64-mingw32-objdump -h "$dist/$file.debug" 2>/dev/null | grep -q '\.debug_info' ||
    fail "$file.debug holds no debug information"
  i686-w64-mingw32-nm "$dist/$file" 2>&1 | grep -q 'no symbols' || fail "$file keeps its symbols"
done
for header in "$headers"/*.h; do
  cmp -s "$header" "$dist/include/$(basename "$header")" || fail "include/$(basename "$header") differs"
done

if [ "$failures" -eq 0 ]; then echo "[  PASSED  ] 1 test."; else echo "[  FAILED  ] 1 test."; exit 1; fi
