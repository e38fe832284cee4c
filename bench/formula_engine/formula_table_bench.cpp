// The formula table: registering, looking up, deleting and removing N
// formulas, N from 10^3 to 10^6. Registration, deletion and removal should
// grow linearly with N; one lookup should not grow at all.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "formula_engine/engine_state.h"
#include "formula_engine/table/formula_table.h"

namespace {

// Text i is "Formula" + i + "(x, y)", so the texts are distinct and the index alone pairs a text
// with its scope through scope_of.
std::vector<std::string> definitions(int64_t count) {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(count));
  for (int64_t i = 0; i < count; ++i) texts.push_back("Formula" + std::to_string(i) + "(x, y)");
  return texts;
}

// Spreads the formulas over 64 scopes, as many workbooks would.
const char* scope_of(int64_t i) {
  // Built once, on the first call, and never changed afterwards: callers keep the returned
  // pointers, as the prepared calls of BM_FindFormula do.
  static const std::vector<std::string> scopes = [] {
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i) names.push_back("Book" + std::to_string(i) + ".xls");
    return names;
  }();
  // Index 130 gives Book2.xls, since 130 % 64 = 2. A negative index would leave a negative
  // remainder and read outside the vector.
  return scopes[static_cast<std::size_t>(i % 64)].c_str();
}

void register_all(const std::vector<std::string>& texts, const char* body) {
  for (std::size_t i = 0; i < texts.size(); ++i) add_formula(scope_of(static_cast<int64_t>(i)), texts[i].c_str(), body);
}

void BM_RegisterFormulas(benchmark::State& state) {
  const std::vector<std::string> texts = definitions(state.range(0));
  for (auto _ : state) {
    register_all(texts, nullptr);
    // Emptying the table is not timed, and it lets the next iteration register the same texts into
    // an empty table again.
    state.PauseTiming();
    formula_list.clear();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegisterFormulas)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_RegisterFormulasWithBodies(benchmark::State& state) {
  const std::vector<std::string> texts = definitions(state.range(0));
  for (auto _ : state) {
    // All formulas share one body, so the extra time over BM_RegisterFormulas is the cost of
    // handling that body.
    register_all(texts, "SUM(x, y)*2+Sales");
    state.PauseTiming();
    formula_list.clear();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegisterFormulasWithBodies)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One lookup of a call text in a table of N formulas.
void BM_FindFormula(benchmark::State& state) {
  const std::vector<std::string> texts = definitions(state.range(0));
  register_all(texts, nullptr);
  std::vector<std::pair<const char*, std::string>> calls;
  // The fixed seed repeats the same sequence of calls on every run. The calls are built before the
  // loop, so no string building is timed.
  std::mt19937 random(7);
  for (int i = 0; i < 4096; ++i) {
    const int64_t n = static_cast<int64_t>(random() % static_cast<uint64_t>(state.range(0)));
    // For n = 70 this looks up "FORMULA70 (A1, 2)" in Book6.xls, registered as "Formula70(x, y)":
    // letter case, spacing and arguments all differ.
    calls.emplace_back(scope_of(n), "FORMULA" + std::to_string(n) + " (A1, 2)");
  }
  std::size_t next = 0;
  for (auto _ : state) {
    // After the last prepared call the index wraps to the first. Binding by reference avoids
    // timing a string copy.
    const auto& [scope, call] = calls[next++ % calls.size()];
    benchmark::DoNotOptimize(find_formula(scope, call));
  }
  formula_list.clear();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindFormula)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::o1);

void BM_DeleteFormulas(benchmark::State& state) {
  const std::vector<std::string> texts = definitions(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // The timed part deletes these formulas, so each iteration has to register them afresh.
    register_all(texts, nullptr);
    state.ResumeTiming();
    // The scope must come from the same index as at registration, or the text would be sought in
    // another book.
    for (std::size_t i = 0; i < texts.size(); ++i) delete_formula(scope_of(static_cast<int64_t>(i)), texts[i].c_str());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeleteFormulas)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Removing every formula of one scope that holds N of the 2N formulas.
void BM_RemoveFormulae(benchmark::State& state) {
  const std::vector<std::string> texts = definitions(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // Drops the Other.xls formulas that the previous iteration left behind.
    formula_list.clear();
    for (const std::string& text : texts) {
      // Registering both scopes in turn interleaves the formulas to remove with those that stay.
      add_formula("Other.xls", text.c_str(), nullptr);
      add_formula("Book1.xls", text.c_str(), nullptr);
    }
    state.ResumeTiming();
    remove_formulae("BOOK1.XLS");
  }
  formula_list.clear();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RemoveFormulae)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
