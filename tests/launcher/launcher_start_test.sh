#!/usr/bin/env bash
# launcher_start_test.sh <Bramblet> <recorder> <support contact> [emulator]
# Starts the built launcher with a stand-in command interpreter that records
# how it was started: natively a script on PATH that records its arguments,
# under Wine a program in the current directory (which the runtime searches
# first) that records its command line. Each case applies the interpreter's
# rule for the text behind /C and checks that the command it runs is the
# whole quoted workbook path. Under Wine the real interpreter then starts a
# recorder named install_addin.xls.exe beside the launcher. Prints
# GoogleTest's pass or failure line.
set -u
launcher=$1 recorder=$2 contact=$3 emulator=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The path as the launcher sees it: under Wine a Linux path lies on drive Z:.
program_path() {
  if [ -n "$emulator" ]; then printf 'Z:%s' "${1//\//\\}"; else printf '%s' "$1"; fi
}

# interpreter_runs <text>: the command that the interpreter runs for the
# text behind "/C ". The text stays as it stands only when it holds exactly
# two quotes with none of & < > ( ) @ ^ | between them, around the name of
# an executable file; otherwise, when it begins with a quote, that quote and
# the last quote are dropped and the rest stays.
interpreter_runs() {
  local text=$1 quotes=${1//[^\"]/}
  local inner=${text#\"}
  inner=${inner%%\"*}
  if [ "${#quotes}" -eq 2 ] && [[ $text == \"* ]] && [[ $inner != *[\&\<\>\(\)@^\|]* ]] &&
     [ -f "$inner" ] && [ -x "$inner" ]; then
    printf '%s' "$text"
  elif [[ $text == \"* ]]; then
    text=${text#\"}
    if [[ $text == *\"* ]]; then text=${text%\"*}${text##*\"}; fi
    printf '%s' "$text"
  else
    printf '%s' "$text"
  fi
}

# What the stand-in writes: natively its arguments, under Wine its command
# line.
record=cmd-arguments.txt
[ -n "$emulator" ] && record=command-line.txt

# The stand-in's command line behind its program name. Natively the script
# recorded two arguments, which the Windows runtime joins with a blank.
recorded_arguments() {
  local directory=$1
  if [ -n "$emulator" ]; then
    local line
    line=$(cat "$directory/$record") || return 1
    printf '%s' "${line#cmd }"
  else
    local arguments=()
    mapfile -t arguments <"$directory/$record" || return 1
    [ "${#arguments[@]}" -eq 2 ] || { printf 'not two arguments: %s' "${arguments[*]}"; return 0; }
    printf '%s %s' "${arguments[0]}" "${arguments[1]}"
  fi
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

# wait_for <file>: up to 10 s.
wait_for() {
  for _ in $(seq 100); do [ -e "$1" ] && return 0; sleep 0.1; done
  return 1
}

# check_start <case> <directory> <workbook path> <command>...: the launcher
# run from the directory starts the stand-in, and the command behind /C
# runs the workbook path in one pair of quotes.
check_start() {
  local name=$1 directory=$2 workbook=$3
  shift 3
  rm -f "$directory/$record"
  run "$directory" "$@"
  [ "$status" -eq 0 ] || fail "$name: exit status $status"
  [ -z "$output" ] || fail "$name: printed '$output'"
  wait_for "$directory/$record" || { fail "$name: cmd was not started"; return; }
  local arguments
  arguments=$(recorded_arguments "$directory") || { fail "$name: no record"; return; }
  [[ $arguments == "/C "* ]] || { fail "$name: cmd got '$arguments'"; return; }
  local command
  command=$(interpreter_runs "${arguments#/C }")
  [ "$command" == "\"$workbook\"" ] || fail "$name: cmd got '$arguments', which runs '$command'"
}

suffix=
[ -n "$emulator" ] && suffix=.exe
directories=("Setup Kit" "Program Files (x86)/A & B" "caret^and@at" "Other copy" "bin" "empty" "run")
for directory in "${directories[@]}"; do mkdir -p "$work/$directory"; done
cp "$launcher" "$work/Setup Kit/Bramblet$suffix"
cp "$launcher" "$work/Program Files (x86)/A & B/Bramblet$suffix"
cp "$launcher" "$work/caret^and@at/Bramblet$suffix"
cp "$launcher" "$work/Other copy/setup$suffix"
if [ -n "$emulator" ]; then
  cp "$recorder" "$work/cmd.exe"
  standin_path=$PATH
else
  cp "$recorder" "$work/bin/cmd"
  standin_path=$work/bin:$PATH
fi

export PATH=$standin_path
for directory in "Setup Kit" "Program Files (x86)/A & B" "caret^and@at"; do
  check_start "directory $directory" "$work" "$(program_path "$work/$directory/")install_addin.xls" \
    "$work/$directory/Bramblet$suffix"
done
check_start "copy under another name" "$work" \
  "$(program_path "$work/Other copy/")install_addin.xls" "$work/Other copy/setup$suffix"
if [ -z "$emulator" ]; then
  # Found along PATH, the program's own path is its bare name.
  check_start "bare program name" "$work" 'install_addin.xls' \
    env PATH="$work/Setup Kit:$standin_path" Bramblet
fi

if [ -n "$emulator" ]; then
  # The real interpreter, found along the search path from a directory
  # without cmd.exe, runs install_addin.xls through the executable
  # extensions: the recorder beside the launcher receives the whole path.
  kit="$work/Program Files (x86)/A & B"
  cp "$recorder" "$kit/install_addin.xls.exe"
  run "$work/run" "$kit/Bramblet.exe"
  [ "$status" -eq 0 ] || fail "real cmd: exit status $status"
  [ -z "$output" ] || fail "real cmd: printed '$output'"
  if wait_for "$work/run/command-line.txt"; then
    started=$(cat "$work/run/command-line.txt")
    [ "$started" == "\"$(program_path "$kit/")install_addin.xls\"" ] || fail "real cmd: the workbook got '$started'"
  else
    fail "real cmd: the workbook was not started"
  fi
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
