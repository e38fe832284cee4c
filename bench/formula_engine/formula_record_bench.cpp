// Lookups in the formula record store: the time of one KSTR_RetreiveFormula
// and one KSTR_IsFormulaExists should not grow with the number of stored
// records (here: records of 16 scopes, the key being the newest record).
#include <benchmark/benchmark.h>

#include <string>

#include "formula_engine/engine_state.h"
#include "formula_engine/formula_record.h"
#include "platform/automation.h"
#include "tessary.h"

namespace {

BSTR text(const std::string& bytes) { return SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size())); }

FormulaRecord record_of(const std::string& scope, const std::string& definition) {
  FormulaRecord record{};
  record.scope = text(scope);
  record.definition = text(definition);
  return record;
}

void store_records(int count) {
  for (int i = 0; i < count; ++i) {
    FormulaRecord record = record_of("Book" + std::to_string(i % 16), "f" + std::to_string(i) + "(x)");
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
  FormulaRecord key = record_of("BOOK" + std::to_string(newest % 16), "F" + std::to_string(newest) + " (y)");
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
