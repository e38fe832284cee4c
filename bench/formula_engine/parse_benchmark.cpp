// Parse throughput of the two grammars in bytes per second: one text of
// growing size up to the input limit, and N parses of a typical text.
#include <benchmark/benchmark.h>

#include <string>

#include "formula_engine/syntax/lexer_input.h"
#include "formula_engine/syntax/parse.h"
#include "frame/limits.h"

namespace {

// A formula body of about length characters: a chain of typical terms.
std::string formula_text(size_t length) {
  const std::string term = "SUM(Sheet1!A1:B2,3)*IF(x>=0,'My Sheet'!C3,-y%)";
  std::string text = term;
  while (text.size() + 1 + term.size() <= length) text += "+" + term;
  return text;
}

// A call of about length characters: arguments that are words and calls.
std::string call_text(size_t length) {
  const std::string argument = "g(Sheet1!A1+2, h(x y))";
  std::string text = "f(" + argument;
  while (text.size() + 2 + argument.size() <= length) text += "," + argument;
  return text + ")";
}

template <ExpressionPtr (*Parse)(const char*), std::string (*Text)(size_t)>
void parse_one_text_of_size(benchmark::State& state) {
  const std::string text = Text(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Parse(text.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetComplexityN(static_cast<int64_t>(text.size()));
}

template <ExpressionPtr (*Parse)(const char*), std::string (*Text)(size_t)>
void parse_n_texts(benchmark::State& state) {
  const std::string text = Text(64);
  const int64_t parses = state.range(0);
  for (auto _ : state) {
    for (int64_t i = 0; i < parses; ++i) benchmark::DoNotOptimize(Parse(text.c_str()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * parses * static_cast<int64_t>(text.size())));
  state.SetComplexityN(parses);
}

constexpr int64_t longest_text = static_cast<int64_t>(max_parsed_text_length);

}  // namespace

BENCHMARK(parse_one_text_of_size<StringToExpression, formula_text>)
    ->Name("FormulaGrammar/TextOfSize")
    ->RangeMultiplier(2)
    ->Range(64, longest_text)
    ->Complexity(benchmark::oN);
BENCHMARK(parse_n_texts<StringToExpression, formula_text>)
    ->Name("FormulaGrammar/Parses")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(parse_one_text_of_size<StringToMacroExpression, call_text>)
    ->Name("CallGrammar/TextOfSize")
    ->RangeMultiplier(2)
    ->Range(64, longest_text)
    ->Complexity(benchmark::oN);
BENCHMARK(parse_n_texts<StringToMacroExpression, call_text>)
    ->Name("CallGrammar/Parses")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
