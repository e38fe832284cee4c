// Cost of the range registry and its enumeration against the number of
// items N of one workbook: each operation over N items must cost O(N).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "host_services/range_enumeration.h"
#include "host_services/range_registry.h"

namespace {

// Sheet names repeat after 16 items: item 17 goes to Sheet1, and 1000 items put 63 each on Sheet0
// to Sheet7 and 62 on each of the others.
constexpr int sheets = 16;

// The text differs for every i, so within the filled workbook one text identifies one item.
std::string range_text(int64_t i) { return "R" + std::to_string(i) + "C1"; }
std::string sheet_name(int64_t i) { return "Sheet" + std::to_string(i % sheets); }

void fill(RangeRegistry& registry, int64_t n) {
  for (int64_t i = 0; i < n; ++i)
    registry.add_range("Book1", sheet_name(i), range_text(i), static_cast<int32_t>(i % 3));
}

// The sizes are 1000, 10000, 100000 and 1000000; the linear fit uses the N that a benchmark
// reports through SetComplexityN.
void sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// The registry is built and destroyed inside the timed loop, so the result includes freeing the N
// items.
void BM_AddRanges(benchmark::State& state) {
  for (auto _ : state) {
    RangeRegistry registry;
    fill(registry, state.range(0));
    benchmark::DoNotOptimize(registry);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddRanges)->Apply(sizes);

// Each item names a workbook of its own, so N counts workbooks here, not the items of one.
void BM_AddRangesToNewWorkbooks(benchmark::State& state) {
  for (auto _ : state) {
    RangeRegistry registry;
    for (int64_t i = 0; i < state.range(0); ++i) registry.add_range("Book" + std::to_string(i), "Sheet1", "A1", 1);
    benchmark::DoNotOptimize(registry);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddRangesToNewWorkbooks)->Apply(sizes);

void BM_DeleteRanges(benchmark::State& state) {
  for (auto _ : state) {
    // Deleting uses up the registry, so each round needs a fresh one; the pause keeps the filling
    // out of the measured time.
    state.PauseTiming();
    RangeRegistry registry;
    fill(registry, state.range(0));
    state.ResumeTiming();
    for (int64_t i = 0; i < state.range(0); ++i) registry.delete_range("Book1", range_text(i));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeleteRanges)->Apply(sizes);

void BM_RenameAndDeleteSheets(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    RangeRegistry registry;
    fill(registry, state.range(0));
    state.ResumeTiming();
    // From the second rename on, the new name is already taken by the sheets renamed before. The
    // number of calls is 16 whatever N is, so even a pass over the whole workbook in each would
    // stay linear.
    for (int i = 0; i < sheets; ++i) registry.change_sheet_name("Book1", sheet_name(i), "Merged");
    registry.delete_sheet("Book1", "MERGED");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RenameAndDeleteSheets)->Apply(sizes);

// A start after a change and N continuing calls.
void BM_Enumerate(benchmark::State& state) {
  RangeRegistry registry;
  fill(registry, state.range(0));
  std::array<char, 1024> buffer;
  for (auto _ : state) {
    registry.add_range("Book1", "Sheet1", "New", 0);
    RangeCursor cursor;
    int64_t delivered = 0;
    // Only the first call names the workbook; the loop's step then changes the argument, so that
    // later calls continue with the same cursor instead of starting again.
    for (const char* workbook = "Book1"; get_range(registry, cursor, workbook, 1, 1, buffer.data()) > 0; workbook = "")
      ++delivered;
    benchmark::DoNotOptimize(delivered);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Enumerate)->Apply(sizes);

// Unlike in BM_Enumerate, no round changes the registry. The sheet asked for holds about N/16 of
// the items: 3, 19, 35 and so on.
void BM_EnumerateOneSheet(benchmark::State& state) {
  RangeRegistry registry;
  fill(registry, state.range(0));
  std::array<char, 1024> buffer;
  for (auto _ : state) {
    RangeCursor cursor;
    int64_t delivered = 0;
    for (const char* workbook = "Book1";
         get_range_in_sheet(registry, cursor, workbook, "sheet3", 0, 1, buffer.data()) > 0; workbook = "")
      ++delivered;
    benchmark::DoNotOptimize(delivered);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EnumerateOneSheet)->Apply(sizes);

void take_and_delete_sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// Until the workbook is empty: a fresh start takes its newest item, which is
// then deleted; every start follows a change.
void BM_TakeNewestAndDeleteIt(benchmark::State& state) {
  std::array<char, 1024> buffer;
  for (auto _ : state) {
    state.PauseTiming();
    RangeRegistry registry;
    fill(registry, state.range(0));
    RangeCursor cursor;
    // The delivered text goes straight to delete_range, so the loop ends only because each delete
    // removes the item just taken.
    state.ResumeTiming();
    while (get_range(registry, cursor, "Book1", 0, 0, buffer.data()) > 0) registry.delete_range("Book1", buffer.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TakeNewestAndDeleteIt)->Apply(take_and_delete_sizes);

}  // namespace
