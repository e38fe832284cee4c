#!/usr/bin/env bash
# Runs every test suite: native, native under AddressSanitizer and
# UndefinedBehaviorSanitizer, native under valgrind memcheck, and the Windows
# build under Wine, then each fuzz target briefly. Ends with the
# line "N passed, N failed" (test cases) and fails when any suite fails or
# when the Wine suite reported no result.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1

logs=build/test-logs
mkdir -p "$logs"
jobs=$(nproc)
passed=0 failed=0 status=0

# report_dde_tests <preset> <log>: how many DDE tests ran (started and not
# skipped), and how many of them poked a DDE server program in another
# process.
report_dde_tests() {
  local preset=$1 log=$2 started skipped with_server
  started=$(grep -acE '^[0-9]+: \[ RUN      \] Dde' "$log")
  skipped=$(grep -acE '^[0-9]+: \[  SKIPPED \] Dde' "$log")
  with_server=$(grep -acE '^[0-9]+: \[       OK \] DdeClientWithServer\.' "$log")
  echo "$preset: $((started - skipped)) DDE tests ran, $with_server of them passed with a DDE server program"
}

# run_suite <preset>: builds and tests one preset; adds to the counts.
run_suite() {
  local preset=$1 log="$logs/$1.log"
  echo "== $preset"
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset"; } >"$logs/$preset-build.log" 2>&1; then
    tail -n 40 "$logs/$preset-build.log"
    echo "$preset: build failed"
    failed=$((failed + 1)) status=1
    return
  fi
  ctest --preset "$preset" -j "$jobs" -V >"$log" 2>&1
  local ctest_status=$?
  local suite_passed suite_failed ctest_failed
  suite_passed=$(grep -aoE '^[0-9]+: \[  PASSED  \] [0-9]+ test' "$log" | awk '{s += $5} END {print s + 0}')
  suite_failed=$(grep -aoE '^[0-9]+: \[  FAILED  \] [0-9]+ test' "$log" | awk '{s += $5} END {print s + 0}')
  ctest_failed=$(grep -aoE '[0-9]+ tests failed out of' "$log" | awk '{print $1 + 0}')
  ctest_failed=${ctest_failed:-0}
  [ "$ctest_failed" -gt "$suite_failed" ] && suite_failed=$ctest_failed
  if [ "$ctest_status" -ne 0 ] && [ "$suite_failed" -eq 0 ]; then suite_failed=1; fi
  if [ "$suite_passed" -eq 0 ]; then
    echo "$preset: no test reported a result"
    suite_failed=$((suite_failed + 1))
  fi
  if [ "$suite_failed" -gt 0 ]; then
    status=1
    # Show the output of each failed test program.
    for number in $(sed -n '/The following tests FAILED/,$p' "$log" | grep -oE '^[[:space:]]+[0-9]+' ); do
      grep -a "^$number: " "$log" | tail -n 60
    done
    sed -n '/The following tests FAILED/,$p' "$log"
  fi
  echo "$preset: $suite_passed passed, $suite_failed failed"
  report_dde_tests "$preset" "$log"
  passed=$((passed + suite_passed)) failed=$((failed + suite_failed))
}

run_suite linux
run_suite linux-sanitize
run_suite linux-valgrind
source scripts/wine-env.sh
run_suite windows
kstr_wine_cleanup

# Each fuzz target runs briefly (30 s in CI, 5 s elsewhere, unless
# KSTR_FUZZ_SECONDS says); a finding fails the run.
echo "== fuzz"
default_fuzz_seconds=5
[ "${CI:-}" = true ] && default_fuzz_seconds=30
bash scripts/fuzz.sh "${KSTR_FUZZ_SECONDS:-$default_fuzz_seconds}" | tee "$logs/fuzz.log"
fuzz_passed=$(grep -aoE '^fuzz: [0-9]+ passed' "$logs/fuzz.log" | grep -oE '[0-9]+' || echo 0)
fuzz_failed=$(grep -aoE '[0-9]+ failed$' "$logs/fuzz.log" | tail -n 1 | grep -oE '^[0-9]+' || echo 1)
[ "$fuzz_failed" -gt 0 ] && status=1
passed=$((passed + fuzz_passed)) failed=$((failed + fuzz_failed))

echo "$passed passed, $failed failed"
exit $status
