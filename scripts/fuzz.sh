#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the libFuzzer targets (clang) and runs each for
# the given number of seconds (default 600), starting from its committed seed
# corpus under fuzz/corpus/. New inputs go to build/fuzz/corpus/, findings to
# build/fuzz/findings/. Ends with "fuzz: N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}

cmake --preset fuzz >/dev/null && cmake --build --preset fuzz >build-fuzz.log 2>&1 || {
  tail -n 40 build-fuzz.log; rm -f build-fuzz.log; echo "fuzz: 0 passed, 1 failed"; exit 1; }
rm -f build-fuzz.log
mkdir -p build/fuzz/findings

passed=0 failed=0
for target in build/fuzz/fuzz/*_fuzzer; do
  name=$(basename "$target" _fuzzer)
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  log=build/fuzz/$name.log
  "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/findings/$name-" "$corpus" "fuzz/corpus/$name" >"$log" 2>&1
  if [ $? -eq 0 ]; then
    runs=$(grep -aoE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$')
    echo "fuzz $name: ${runs:-?} runs in ${seconds}s, no finding"
    passed=$((passed + 1))
  else
    echo "fuzz $name: FINDING"
    grep -aE 'ERROR|SUMMARY|Test unit written' "$log" | head -n 20
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
