#!/usr/bin/env bash
# bench.sh [regex]: builds the native benchmarks under bench/ (Google
# Benchmark, preset linux-release: -O3, NDEBUG) and runs every one, or those whose
# names match the regex. Prints, per program, the time of each benchmark at
# each size with Google Benchmark's fitted complexity (the _BigO and _RMS
# lines), then a summary with one line per family: its sizes, its times,
# the measured growth (the exponent k of time ~ N^k, a least-squares fit
# over all sizes) and the fitted complexity. Installs what the build needs
# on a fresh machine. Not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
filter=${1:-.}
bash scripts/install-deps.sh

out=build/bench-results
mkdir -p "$out"
cmake --preset linux-release >/dev/null
cmake --build --preset linux-release >"$out/build.log" 2>&1 || { tail -n 40 "$out/build.log"; exit 1; }

programs=$(find build/linux-release/bench -type f -executable \( -name '*_bench' -o -name '*_benchmark' \) | sort)
[ -n "$programs" ] || { echo "no benchmark programs under build/linux-release/bench"; exit 1; }

: >"$out/all.txt"
first=1
for program in $programs; do
  name=$(basename "$program")
  "$program" --benchmark_filter="$filter" --benchmark_list_tests 2>/dev/null | grep -q . || continue
  echo "== $name"
  # The machine description once; the table of every program.
  "$program" --benchmark_filter="$filter" --benchmark_format=console --benchmark_color=false \
    >"$out/$name.txt" 2>"$out/$name.context" || { cat "$out/$name.context"; exit 1; }
  if [ "$first" -eq 1 ]; then grep -E '^(Run on|Load Average)' "$out/$name.context" || true; first=0; fi
  cat "$out/$name.txt"
  cat "$out/$name.txt" >>"$out/all.txt"
done

echo
echo "== summary (CPU time per iteration; growth: k of time ~ N^k over the sizes)"
awk '
  function ns(value, unit) {
    if (unit == "ns") return value
    if (unit == "us") return value * 1e3
    if (unit == "ms") return value * 1e6
    if (unit == "s") return value * 1e9
    return -1
  }
  function shown(t) {
    if (t < 1e3) return sprintf("%.0fns", t)
    if (t < 1e6) return sprintf("%.1fus", t / 1e3)
    if (t < 1e9) return sprintf("%.1fms", t / 1e6)
    return sprintf("%.2fs", t / 1e9)
  }
  # Rows: name, real time, unit, CPU time, unit, iterations (fit rows: name, value, "N"...).
  $1 ~ /_BigO$/ { family = substr($1, 1, length($1) - 5); fit[family] = $2 " " $3; next }
  $1 ~ /_RMS$/  { family = substr($1, 1, length($1) - 4); rms[family] = $2 $3; next }
  NF >= 6 && $4 ~ /^[0-9.]+$/ && ns($4, $5) >= 0 {
    count = split($1, parts, "/")
    size = ""
    family = ""
    for (i = 1; i <= count; i++) {
      if (size == "" && parts[i] ~ /^[0-9]+$/ && i > 1) { size = parts[i]; continue }
      family = family (family == "" ? "" : "/") parts[i]
    }
    if (!(family in seen)) { seen[family] = 1; order[++families] = family }
    n = ++points[family]
    sizes[family, n] = size
    times[family, n] = ns($4, $5)
  }
  END {
    printf "%-48s %-22s %-22s %-8s %s\n", "family", "sizes", "time", "growth", "fitted"
    for (f = 1; f <= families; f++) {
      family = order[f]
      n = points[family]
      first_size = sizes[family, 1]; last_size = sizes[family, n]
      range = (first_size == "") ? "-" : (n == 1 ? first_size : first_size ".." last_size " (" n ")")
      time = (n == 1) ? shown(times[family, 1]) : shown(times[family, 1]) ".." shown(times[family, n])
      # Least squares of log(time) against log(size).
      growth = "-"
      if (n > 1 && first_size != "") {
        sx = sy = sxx = sxy = 0
        for (i = 1; i <= n; i++) {
          x = log(sizes[family, i]); y = log(times[family, i])
          sx += x; sy += y; sxx += x * x; sxy += x * y
        }
        d = n * sxx - sx * sx
        if (d != 0) growth = sprintf("N^%.2f", (n * sxy - sx * sy) / d)
      }
      fitted = (family in fit) ? fit[family] (family in rms ? " (RMS " rms[family] ")" : "") : "-"
      printf "%-48s %-22s %-22s %-8s %s\n", family, range, time, growth, fitted
    }
  }
' "$out/all.txt"
