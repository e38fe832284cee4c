#!/usr/bin/env bash
# launcher_start_test.sh <Bramblet> <stand-in cmd> <support contact> [emulator]
# Starts the built launcher with a stand-in command interpreter that records
# its arguments: natively the stand-in lies on PATH, under Wine it lies in
# the current directory, which the runtime searches first. Prints
# GoogleTest's pass or failure line.
set -u
launcher=$1 standin=$2 contact=$3 emulator=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The path as the launcher sees it: under Wine a Linux path lies on drive Z:.
program_path() {
  if [ -n "$emulator" ]; then printf 'Z:%s' "${1//\//\\}"; else printf '%s' "$1"; fi
}

# What the stand-in records for the quoted workbook path: natively the two
# arguments, one per line; under Wine the command line behind the program.
expected_record() {
  if [ -n "$emulator" ]; then printf '/C %s' "$1"; else printf '/C\n%s\n' "$1"; fi
}

# run <directory> <command>...: runs the launcher from the directory; sets
# $output and $status.
run() {
  local directory=$1
  shift
  (cd "$directory" && $emulator "$@" >"$work/stdout" 2>/dev/null)
  status=$?
  output=$(tr -d '\r' <"$work/stdout")
}

# check_start <case> <directory> <expected quoted path> <command>...
check_start() {
  local name=$1 directory=$2 quoted=$3
  shift 3
  rm -f "$directory/cmd-arguments.txt"
  run "$directory" "$@"
  [ "$status" -eq 0 ] || fail "$name: exit status $status"
  [ -z "$output" ] || fail "$name: printed '$output'"
  for _ in $(seq 100); do [ -e "$directory/cmd-arguments.txt" ] && break; sleep 0.1; done
  local record
  record=$(cat "$directory/cmd-arguments.txt" 2>/dev/null) || { fail "$name: cmd was not started"; return; }
  [ "$record" == "$(expected_record "$quoted")" ] || fail "$name: cmd got '$record'"
}

suffix=
[ -n "$emulator" ] && suffix=.exe
mkdir -p "$work/Setup Kit" "$work/Other copy" "$work/bin" "$work/empty"
cp "$launcher" "$work/Setup Kit/Bramblet$suffix"
cp "$launcher" "$work/Other copy/setup$suffix"
if [ -n "$emulator" ]; then
  cp "$standin" "$work/cmd.exe"
  standin_path=$PATH
else
  cp "$standin" "$work/bin/cmd"
  standin_path=$work/bin:$PATH
fi

export PATH=$standin_path
check_start "directory with a blank" "$work" \
  "\"$(program_path "$work/Setup Kit/")install_addin.xls\"" "$work/Setup Kit/Bramblet$suffix"
check_start "copy under another name" "$work" \
  "\"$(program_path "$work/Other copy/")install_addin.xls\"" "$work/Other copy/setup$suffix"
if [ -z "$emulator" ]; then
  # Found along PATH, the program's own path is its bare name.
  check_start "bare program name" "$work" '"install_addin.xls"' \
    env PATH="$work/Setup Kit:$standin_path" Bramblet
fi

# No command interpreter anywhere: the runtime's error number 2.
message="Error:2: Unable to start Bramblet...please contact $contact"
if [ -n "$emulator" ]; then
  run "$work/Setup Kit" cmd /c 'set PATH=Z:\nothing&& Bramblet.exe'
else
  run "$work/empty" env PATH="$work/empty" "$work/Setup Kit/Bramblet"
fi
[ "$status" -eq 0 ] || fail "no cmd: exit status $status"
[ "$output" == "$message" ] || fail "no cmd: printed '$output'"

if [ "$failures" -eq 0 ]; then echo "[  PASSED  ] 1 test."; else echo "[  FAILED  ] 1 test."; exit 1; fi
