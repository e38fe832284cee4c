// Lookups in the formula record store: the time of one KSTR_RetreiveFormula
// and one KSTR_IsFormulaExists should not grow with the number of stored
// records (here: records of 16 scopes, the key being the newest record).
#include <benchmark/benchmark.h>

#include <string>

#include "formula_engine/engine_state.h"
#include "formula_engine/records/formula_record.h"
#include "tessary.h"

namespace {

void store_records(int count) {
  for (int i = 0; i < count; ++i) {
    const std::string scope = "Book" + std::to_string(i % 16);
    const std::string definition = "f" + std::to_string(i) + "(x)";
    FormulaRecord record = make_record(scope.c_str(), definition.c_str());
    formula_record_list.append(record);
    release_record(record);
  }
}

void remove_records() {
  for (int scope = 0; scope < 16; ++scope) remove_formula_records("Book" + std::to_string(scope));
}

void BM_RetreiveNewest(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  store_records(count);
  const int newest = count - 1;
  const std::string scope = "BOOK" + std::to_string(newest % 16);
  const std::string definition = "F" + std::to_string(newest) + " (y)";
  FormulaRecord key = make_record(scope.c_str(), definition.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(KSTR_RetreiveFormula(&key));
  release_record(key);
  remove_records();
}
BENCHMARK(BM_RetreiveNewest)->RangeMultiplier(16)->Range(16, 1 << 16);

void BM_IsFormulaExists(benchmark::State& state) {
  store_records(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(KSTR_IsFormulaExists("book15"));
  remove_records();
}
BENCHMARK(BM_IsFormulaExists)->RangeMultiplier(16)->Range(16, 1 << 16);

}  // namespace
