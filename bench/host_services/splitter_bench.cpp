// The string splitters over texts of a growing number of tokens: both take
// time in proportion to the text.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/automation.h"
#include "tessary.h"

namespace {

// The last token has its separator too: a count of 2 gives "token0,token1,". The number wraps at
// 100, so a token keeps to 6 or 7 characters however long the text grows.
std::string text_of_tokens(std::int64_t count) {
  std::string text;
  for (std::int64_t i = 0; i < count; ++i) text += "token" + std::to_string(i % 100) + ",";
  return text;
}

void BM_split_string_whole_text(benchmark::State& state) {
  const std::string text = text_of_tokens(state.range(0));
  char buffer[TESSARY_BUFFER_SIZE];
  for (auto _ : state) {
    // Splitting cuts the text in place, so each round needs a fresh copy, which must outlive the
    // loop because the calls with a null text continue in it.
    std::string copy = text;
    int32_t tokens = 0;
    for (char* next = copy.data(); KSTR_split_string(next, ",", buffer) > 0; next = nullptr) ++tokens;
    benchmark::DoNotOptimize(tokens);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_split_string_whole_text)->RangeMultiplier(4)->Range(64, 65536)->Complexity(benchmark::oN);

void BM_SplitString_into_new_array(benchmark::State& state) {
  const std::string text = text_of_tokens(state.range(0));
  for (auto _ : state) {
    // The function creates an array for the null pointer; the round must destroy it, within the
    // timed part.
    SAFEARRAY* array = nullptr;
    benchmark::DoNotOptimize(KSTR_SplitString(text.c_str(), ",", &array));
    SafeArrayDestroy(array);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplitString_into_new_array)->RangeMultiplier(4)->Range(64, 65536)->Complexity(benchmark::oN);

}  // namespace
