#!/usr/bin/env bash
# fuzz.sh [seconds [target...]]: builds the libFuzzer targets (clang) and
# runs each (all, or the named ones) for the given number of seconds
# (default 600), all at once, starting from its committed seed corpus under
# fuzz/corpus/. New inputs go to build/fuzz/corpus/, findings to
# build/fuzz/findings/, each target's log to build/fuzz/<target>.log. The
# targets' own output is discarded (-close_fd_mask=3); libFuzzer's and the
# sanitizers' reports stay. Reports each target's runs and executions per
# second, and ends with "fuzz: N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift $(( $# > 0 ? 1 : 0 ))

cmake --preset fuzz >/dev/null && cmake --build --preset fuzz >build-fuzz.log 2>&1 || {
  tail -n 40 build-fuzz.log; rm -f build-fuzz.log; echo "fuzz: 0 passed, 1 failed"; exit 1; }
rm -f build-fuzz.log
mkdir -p build/fuzz/findings

targets=()
declare -A pids
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("build/fuzz/fuzz/${name}_fuzzer"); done
else
  targets=(build/fuzz/fuzz/*_fuzzer)
fi

for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzzer)
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=8192 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$name-" "$corpus" "fuzz/corpus/$name" \
    >"build/fuzz/$name.log" 2>&1 &
  pids[$name]=$!
done

passed=0 failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzzer)
  log=build/fuzz/$name.log
  if wait "${pids[$name]}"; then
    runs=$(grep -aoE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$')
    speed=$(grep -aoE 'stat::average_exec_per_sec: *[0-9]+' "$log" | grep -oE '[0-9]+$')
    coverage=$(grep -aE '^#[0-9]+.*(DONE|cov:)' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+')
    echo "fuzz $name: ${runs:-?} runs in ${seconds}s, ${speed:-?} exec/s, ${coverage:-cov: ?}, no finding"
    passed=$((passed + 1))
  else
    echo "fuzz $name: FINDING"
    grep -aE 'ERROR|SUMMARY|Test unit written|export sequence:|formula grammar:' "$log" | head -n 20
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
