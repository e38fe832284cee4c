// Dependency analysis and listing on tables whose plain walk repeats work:
// chains (also one closed into a ring), the doubling table and a scope of
// 10^5 formulas. The analysis
// costs time linear in the bodies and the lists; a listing, linear in the
// list it reads.
#include <benchmark/benchmark.h>

#include <string>

#include "formula_engine/dependency_analysis.h"
#include "formula_engine/engine_state.h"
#include "formula_engine/formula_table.h"
#include "formula_engine/parse.h"
#include "tessary.h"

namespace {

void register_formula(const std::string& definition, const std::string& body) {
  add_formula("Book1", definition.c_str(), body.empty() ? nullptr : body.c_str());
}

std::string name(const char* stem, int64_t i) { return stem + std::to_string(i); }

// c0 = c1+1, ..., the last = s(7).
void chain(int64_t length) {
  register_formula("s(p)", "");
  for (int64_t i = 0; i < length; ++i) register_formula(name("c", i), i + 1 < length ? name("c", i + 1) + "+1" : "s(7)");
}

// The chain closed into a ring: the last = s(c0), whose argument is walked.
void closed_chain(int64_t length) {
  register_formula("s(p)", "");
  for (int64_t i = 0; i < length; ++i) register_formula(name("c", i), i + 1 < length ? name("c", i + 1) + "+1" : "s(c0)");
}

// f1 = f2+f2, ..., the deepest = s(1)+#r.
void doubling(int64_t depth) {
  register_formula("s(p)", "");
  register_formula("r", "");
  for (int64_t k = 1; k < depth; ++k) register_formula(name("f", k), name("f", k + 1) + "+" + name("f", k + 1));
  register_formula(name("f", depth), "s(1)+#r");
}

// A scope of formulas as a binary tree: t_i names t_2i and t_2i+1, each
// leaf of the tree names one of eight references s(0) to s(7).
void scope_tree(int64_t size) {
  register_formula("s(p)", "");
  for (int64_t i = 1; i <= size; ++i) {
    const std::string body = 2 * i + 1 <= size ? name("t", 2 * i) + "*" + name("t", 2 * i + 1)
                                               : "s(" + std::to_string(i % 8) + ")";
    register_formula(name("t", i), body);
  }
}

void clear_lists() {
  for (Formula& formula : formula_list) formula.dependencies.clear();
}

template <void (*Build)(int64_t)>
void BM_Analysis(benchmark::State& state) {
  formula_list.clear();
  Build(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    clear_lists();
    state.ResumeTiming();
    do_dependency_analysis();
  }
  state.SetComplexityN(static_cast<int64_t>(formula_list.size()));
  formula_list.clear();
}

// One listing of the chain's head (one record) and of a formula with n records.
void BM_ListingOfChainHead(benchmark::State& state) {
  formula_list.clear();
  range_item_list.clear();
  chain(state.range(0));
  do_dependency_analysis();
  add_range_item("s(7)", "B", "1", "2");
  char buffer[1024];
  for (auto _ : state) benchmark::DoNotOptimize(KSTR_GetDependencies("Book1", "c0", buffer));
  state.SetComplexityN(state.range(0));
  formula_list.clear();
  range_item_list.clear();
}

// A list of n span references #r(0) to #r(n-1), made directly: the listing
// reads them all (answers over 1023 characters are refused with -2).
void BM_ListingOfLongList(benchmark::State& state) {
  formula_list.clear();
  range_item_list.clear();
  register_formula("r", "");
  register_formula("big", "r");
  Formula* big = find_formula("Book1", "big");
  for (int64_t i = 0; i < state.range(0); ++i) {
    big->dependencies.emplace_front(find_formula("Book1", "r"), StringToMacroExpression(("#r(" + std::to_string(i) + ")").c_str()));
  }
  add_range_item("r", "B", "1", "2");
  char buffer[1024];
  for (auto _ : state) benchmark::DoNotOptimize(KSTR_GetDependencies("Book1", "big", buffer));
  state.SetComplexityN(state.range(0));
  formula_list.clear();
  range_item_list.clear();
}

}  // namespace

BENCHMARK(BM_Analysis<chain>)->Name("analysis/chain")->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analysis<closed_chain>)->Name("analysis/closed_chain")->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analysis<doubling>)->Name("analysis/doubling")->DenseRange(10, 60, 10)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Analysis<scope_tree>)->Name("analysis/scope_tree")->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingOfChainHead)->Name("listing/chain_head")->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::o1);
BENCHMARK(BM_ListingOfLongList)->Name("listing/long_list")->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);
