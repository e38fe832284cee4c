// Lookups of range items against the number M of items that share the
// referenced name but do not match: a resolution of SUM(r(0), ...) over the
// items r(1)..r(M), and the listing of F = s(1)+...+s(146) whose matching
// items are the oldest, behind M newer items s(x). Each must cost what it
// reads, not M.
#include <benchmark/benchmark.h>

#include <string>

#include "formula_engine/analysis/dependency_analysis.h"
#include "formula_engine/engine_state.h"
#include "formula_engine/resolution/resolve_formula.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/table/range_items.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::o1);
}

void add_item(const std::string& pattern) { add_range_item(pattern.c_str(), "B", "2", "9"); }

std::string repeated_call(const char* head, const char* argument, int count) {
  std::string call = head;
  for (int i = 0; i < count; ++i) call += std::string(i == 0 ? "(" : ",") + argument;
  return call + ")";
}

void BM_ResolveWithManyItemsOfTheName(benchmark::State& state) {
  formula_list.clear();
  range_item_list.clear();
  for (int64_t i = 1; i <= state.range(0); ++i) add_item("r(" + std::to_string(i) + ")");
  const std::string call = repeated_call("SUM", "r(0)", 140);
  for (auto _ : state) benchmark::DoNotOptimize(resolve_formula("Book1", call.c_str(), "7", range_item_list));
  state.SetComplexityN(state.range(0));
  range_item_list.clear();
}
BENCHMARK(BM_ResolveWithManyItemsOfTheName)->Apply(sizes);

void BM_ListDependenciesBehindManyNewerItems(benchmark::State& state) {
  constexpr int references = 146;
  formula_list.clear();
  range_item_list.clear();
  add_formula("Book1", "s(p)", nullptr);
  std::string body;
  for (int i = 1; i <= references; ++i) {
    body += (i == 1 ? "s(" : "+s(") + std::to_string(i) + ")";
    add_item("s(" + std::to_string(i) + ")");
  }
  add_formula("Book1", "F", body.c_str());
  for (int64_t i = 1; i <= state.range(0); ++i) add_item("s(x" + std::to_string(i) + ")");
  do_dependency_analysis();
  for (auto _ : state) benchmark::DoNotOptimize(get_dependencies("Book1", "F", range_item_list));
  state.SetComplexityN(state.range(0));
  formula_list.clear();
  range_item_list.clear();
}
BENCHMARK(BM_ListDependenciesBehindManyNewerItems)->Apply(sizes);

}  // namespace
