// Dependency analysis and listing on tables whose plain walk repeats work:
// chains (also one closed into a ring, and one whose references a last #r
// covers), the doubling table, a scope of 10^5 formulas, rings with and
// without chords, a ring whose lists hold every reference of the ring, a
// self-call inside the arguments of a body's root, references that differ
// only in g versus g(x), and an analysis after each registration. The
// analysis costs time linear in the bodies and the lists (but for the
// coverage questions of the g versus g(x) references); a listing, linear in
// the list it reads.
#include <benchmark/benchmark.h>

#include <string>

#include "formula_engine/analysis/dependency_analysis.h"
#include "formula_engine/engine_state.h"
#include "formula_engine/syntax/parse.h"
#include "formula_engine/table/formula_table.h"
#include "tessary.h"

namespace {

void register_formula(const std::string& definition, const std::string& body) {
  add_formula("Book1", definition.c_str(), body.empty() ? nullptr : body.c_str());
}

std::string name(const char* stem, int64_t i) { return stem + std::to_string(i); }

// c0 = c1+1, ..., the last = s(7).
void chain(int64_t length) {
  register_formula("s(p)", "");
  for (int64_t i = 0; i < length; ++i)
    register_formula(name("c", i), i + 1 < length ? name("c", i + 1) + "+1" : "s(7)");
}

// The chain closed into a ring: the last = s(c0), whose argument is walked.
void closed_chain(int64_t length) {
  register_formula("s(p)", "");
  for (int64_t i = 0; i < length; ++i)
    register_formula(name("c", i), i + 1 < length ? name("c", i + 1) + "+1" : "s(c0)");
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
    const std::string body =
        2 * i + 1 <= size ? name("t", 2 * i) + "*" + name("t", 2 * i + 1) : "s(" + std::to_string(i % 8) + ")";
    register_formula(name("t", i), body);
  }
}

// A ring f0 = f1+r, ..., the last = f0+r: one reference for the whole ring.
void ring(int64_t length) {
  register_formula("r", "");
  for (int64_t i = 0; i < length; ++i) register_formula(name("f", i), name("f", (i + 1) % length) + "+r");
}

// A ring with chords, f_i = f_{i+1}+f_{i+2}; only the last body names r.
void chorded_ring(int64_t length) {
  register_formula("r", "");
  for (int64_t i = 0; i < length; ++i) {
    register_formula(name("f", i),
                     name("f", (i + 1) % length) + "+" + name("f", (i + 2) % length) + (i + 1 == length ? "+r" : ""));
  }
}

// A chain b_i = b_{i+1}+r(i) that ends in #r, which covers every r(i): one
// record per list.
void covered_chain(int64_t length) {
  register_formula("r(p)", "");
  for (int64_t i = 0; i < length; ++i) {
    register_formula(name("b", i), i + 1 < length ? name("b", i + 1) + "+r(" + std::to_string(i) + ")" : "#r");
  }
}

// References u_j = r(a_0, ..., a_16) where a_p is g when bit p of j is set
// and g(x) otherwise, so that no reference covers a later one; a tree of
// formulas t_i = t_2i*t_2i+1 above them gathers them, the root all of them.
// Each question of coverage may try every stored reference (the subset
// question): the analysis grows with the square of the count.
void argument_variants(int64_t count) {
  register_formula("r", "");
  for (int64_t j = 0; j < count; ++j) {
    std::string body = "r(";
    for (int p = 0; p < 17; ++p) body += std::string(p == 0 ? "" : ",") + ((j >> p) & 1 ? "g" : "g(x)");
    register_formula(name("u", j), body + ")");
  }
  // t_i for i < count; its children are t_2i, t_2i+1 or, past the tree, u_(i - count/2).
  const auto child = [&](int64_t i) { return i < count ? name("t", i) : name("u", i - count); };
  for (int64_t i = 1; i < count; ++i) register_formula(name("t", i), child(2 * i) + "*" + child(2 * i + 1));
}

// A ring f_i = f_{i+1}+s(i): every list holds all k references.
void ring_of_references(int64_t length) {
  register_formula("s(p)", "");
  for (int64_t i = 0; i < length; ++i) {
    register_formula(name("f", i), name("f", (i + 1) % length) + "+s(" + std::to_string(i) + ")");
  }
}

// g(a) = f(a,g((+y+y...+y),c),d) with f(x,y) a leaf: a self-call inside the
// arguments of the body's root, the body n or n-1 characters long.
void self_call_in_arguments(int64_t length) {
  register_formula("f(x,y)", "");
  std::string sum = "+y";
  while (static_cast<int64_t>(sum.size()) + 16 <= length) sum += "+y";
  register_formula("g(a)", "f(a,g((" + sum + "),c),d)");
}

// A list, once filled, stays while its formula is registered: each run
// analyses a table registered afresh.
template <void (*Build)(int64_t), bool SizeIsArgument = false>
void BM_Analysis(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    formula_list.clear();
    Build(state.range(0));
    state.ResumeTiming();
    do_dependency_analysis();
  }
  state.SetComplexityN(SizeIsArgument ? state.range(0) : static_cast<int64_t>(formula_list.size()));
  formula_list.clear();
}

// Registers one formula and analyses, again and again, on a table of n
// analysed formulas: each call analyses the new formula alone.
void BM_AnalysisAfterEachRegistration(benchmark::State& state) {
  formula_list.clear();
  register_formula("s(p)", "");
  for (int64_t i = 0; i < state.range(0); ++i) register_formula(name("a", i), "s(" + std::to_string(i) + ")");
  do_dependency_analysis();
  int64_t added = 0;
  for (auto _ : state) {
    register_formula(name("n", added), "s(" + std::to_string(added) + ")+1");
    ++added;
    do_dependency_analysis();
  }
  state.SetComplexityN(state.range(0));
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
    big->dependencies.emplace_front(find_formula("Book1", "r"),
                                    StringToMacroExpression(("#r(" + std::to_string(i) + ")").c_str()));
  }
  add_range_item("r", "B", "1", "2");
  char buffer[1024];
  for (auto _ : state) benchmark::DoNotOptimize(KSTR_GetDependencies("Book1", "big", buffer));
  state.SetComplexityN(state.range(0));
  formula_list.clear();
  range_item_list.clear();
}

}  // namespace

BENCHMARK(BM_Analysis<chain>)
    ->Name("analysis/chain")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analysis<closed_chain>)
    ->Name("analysis/closed_chain")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analysis<doubling>)
    ->Name("analysis/doubling")
    ->DenseRange(10, 60, 10)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Analysis<scope_tree>)
    ->Name("analysis/scope_tree")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analysis<ring>)
    ->Name("analysis/ring")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analysis<chorded_ring>)
    ->Name("analysis/chorded_ring")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analysis<covered_chain>)
    ->Name("analysis/covered_chain")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analysis<argument_variants>)
    ->Name("analysis/argument_variants")
    ->RangeMultiplier(3)
    ->Range(1000, 9000)
    ->Complexity(benchmark::oNSquared)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analysis<ring_of_references>)
    ->Name("analysis/ring_of_references")
    ->RangeMultiplier(3)
    ->Range(300, 2700)
    ->Complexity(benchmark::oNSquared)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analysis<self_call_in_arguments, true>)
    ->Name("analysis/self_call_in_arguments")
    ->Arg(256)
    ->Arg(512)
    ->Arg(1023)
    ->Complexity(benchmark::oNSquared)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisAfterEachRegistration)
    ->Name("analysis/after_each_registration")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListingOfChainHead)
    ->Name("listing/chain_head")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::o1);
BENCHMARK(BM_ListingOfLongList)
    ->Name("listing/long_list")
    ->RangeMultiplier(4)
    ->Range(16, 4096)
    ->Complexity(benchmark::oN);
