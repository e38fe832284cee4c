// Resolution of a call that inlines k nested bodies, k from 1 to 200: each
// body calls the next one, so the tree grows by a few nodes at every
// inlining and a resolution costs the k passes times the tree's size. And
// the resolutions that the cycle guard and the tree bound end.
#include <benchmark/benchmark.h>

#include <string>

#include "formula_engine/engine_state.h"
#include "formula_engine/resolution/resolve_formula.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/table/range_items.h"

namespace {

void fresh_tables() {
  formula_list.clear();
  range_item_list.clear();
  add_range_item("Sales", "B", "3", "9");
}

// N1(x) = N2(x)*2+Sales, ..., Nk(x) = x+1.
void register_nested_bodies(int64_t k) {
  fresh_tables();
  for (int64_t i = 1; i < k; ++i) {
    const std::string definition = "N" + std::to_string(i) + "(x)";
    const std::string body = "N" + std::to_string(i + 1) + "(x)*2+Sales";
    add_formula("Book1", definition.c_str(), body.c_str());
  }
  add_formula("Book1", ("N" + std::to_string(k) + "(x)").c_str(), "x+1");
}

void BM_ResolveNestedBodies(benchmark::State& state) {
  register_nested_bodies(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(resolve_formula("Book1", "N1(A1)", "7", range_item_list));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ResolveNestedBodies)->RangeMultiplier(2)->Range(1, 200)->Complexity(benchmark::oNSquared);

// Ended by the cycle guard at the second inlining of Loop.
void BM_ResolveSelfReachingFormula(benchmark::State& state) {
  fresh_tables();
  add_formula("Book1", "Loop(x)", "Other(x)*2");
  add_formula("Book1", "Other(x)", "Loop(x)+1");
  for (auto _ : state) {
    try {
      resolve_formula("Book1", "Loop(A1)", "7", range_item_list);
    } catch (const ResolutionRefused&) {
    }
  }
}
BENCHMARK(BM_ResolveSelfReachingFormula);

// A body that doubles the tree at every level, ended by one of the bounds.
void BM_ResolveDoublingUntilBound(benchmark::State& state) {
  fresh_tables();
  add_formula("Book1", "Twice(x)", "x+x");
  std::string call = "a";
  for (int i = 0; i < 30; ++i) call = "Twice(" + call + ")";
  for (auto _ : state) {
    try {
      resolve_formula("Book1", call.c_str(), "7", range_item_list);
    } catch (const ResolutionRefused&) {
    }
  }
}
BENCHMARK(BM_ResolveDoublingUntilBound)->Unit(benchmark::kMillisecond);

}  // namespace
