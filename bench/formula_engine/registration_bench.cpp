// Registration throughput and memory on a corpus of 200,000 distinct
// worksheet formulas (fixed seed; cell references, ranges, sheet-qualified
// references, numbers, strings, every operator, nested calls with 0 to 4
// arguments; 10 to 200 characters, about 9 MB). Corpus/Parse parses every
// line and keeps the trees; Corpus/Register registers every line as the body
// of its own formula through KSTR_AddFormula. Both report the bytes per
// second of text and the resident memory per formula that the run adds to
// what the corpus itself holds (bytes_per_formula).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "formula_engine/engine_state.h"
#include "formula_engine/syntax/parse.h"
#include "tessary.h"

namespace {

constexpr std::size_t formula_count = 200000;
constexpr std::size_t shortest_formula = 10;
constexpr std::size_t longest_formula = 200;

// Random worksheet formulas. Only the generator's raw output is used (the
// standard fixes it), so the corpus is the same on every machine.
class FormulaGenerator {
 public:
  std::string formula() {
    const std::size_t target = shortest_formula + below(4) * below(5) + below(6);
    std::string text = term(3);
    while (text.size() < target) text += binary_operator() + term(3);
    return text;
  }

 private:
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(random_() % n); }
  template <std::size_t N>
  const char* pick(const char* const (&choices)[N]) {
    return choices[below(N)];
  }

  std::string binary_operator() {
    static const char* const operators[] = {"+", "-", "*", "/", "^", "&", "=", "<", ">", "<=", ">=", "<>", "+", "*"};
    return pick(operators);
  }

  std::string column() {
    std::string text(1, static_cast<char>('A' + below(26)));
    if (below(4) == 0) text += static_cast<char>('A' + below(26));
    return text;
  }

  std::string cell() {
    const bool absolute = below(4) == 0;
    return (absolute ? "$" : "") + column() + (absolute ? "$" : "") + std::to_string(1 + below(5000));
  }

  std::string reference() {
    std::string text = cell();
    if (below(3) == 0) text += ":" + cell();
    switch (below(6)) {
      case 0:
        return "Sheet" + std::to_string(1 + below(9)) + "!" + text;
      case 1:
        return "'Cost " + std::to_string(1 + below(99)) + "'!" + text;
      case 2:
        return "[Book" + std::to_string(1 + below(9)) + ".xls]Sheet1!" + text;
      default:
        return text;
    }
  }

  std::string number() {
    std::string text = std::to_string(below(10000));
    if (below(3) == 0) text += "." + std::to_string(below(100));
    return text;
  }

  std::string call(int depth) {
    static const char* const functions[] = {"SUM", "IF",      "MAX",   "MIN", "ROUND", "AVERAGE",     "VLOOKUP", "NOW",
                                            "AND", "COUNTIF", "INDEX", "ABS", "LEFT",  "CONCATENATE", "OFFSET"};
    std::string text = std::string(pick(functions)) + "(";
    const std::size_t arguments = below(5);
    for (std::size_t i = 0; i < arguments; ++i) text += (i ? "," : "") + term(depth - 1);
    return text + ")";
  }

  std::string term(int depth) {
    static const char* const names[] = {"Sales", "Rate", "Total", "Margin", "TaxRate", "Q1", "Budget2"};
    switch (below(depth > 0 ? 12 : 7)) {
      case 0:
      case 1:
      case 2:
        return reference();
      case 3:
        return number();
      case 4:
        return "\"text " + std::to_string(below(1000)) + "\"";
      case 5:
        return pick(names);
      case 6:
        return below(2) ? "-" + reference() : number() + "%";
      case 7:
        return "(" + term(depth - 1) + binary_operator() + term(depth - 1) + ")";
      default:
        return call(depth);
    }
  }

  std::mt19937 random_{20261228};
};

// The corpus as a file read into memory: its lines, each ended by a NUL, in
// one buffer. Kept as one string per line, beside the set that weeded out
// repeats and then went, it would leave the heap full of small holes between
// the lines: the runs would allocate by searching those holes, and the
// memory that filled them would not count as memory the run added.
struct Corpus {
  std::string text;
  std::vector<const char*> bodies;
  std::vector<const char*> definitions;
  std::size_t bytes = 0;
};

std::vector<std::string> distinct_formulas() {
  FormulaGenerator generator;
  std::unordered_set<std::string> seen;
  std::vector<std::string> formulas;
  while (formulas.size() < formula_count) {
    std::string text = generator.formula();
    if (text.size() < shortest_formula || text.size() > longest_formula || !seen.insert(text).second) continue;
    formulas.push_back(std::move(text));
  }
  return formulas;
}

const Corpus& corpus() {
  static const Corpus built = [] {
    Corpus result;
    std::vector<std::size_t> body_offsets;
    for (const std::string& formula : distinct_formulas()) {
      result.bytes += formula.size() + 1;  // one line of the corpus file
      body_offsets.push_back(result.text.size());
      result.text.append(formula).push_back('\0');
    }
    std::vector<std::size_t> definition_offsets;
    for (std::size_t i = 1; i <= body_offsets.size(); ++i) {
      definition_offsets.push_back(result.text.size());
      result.text.append("F" + std::to_string(i)).push_back('\0');
    }
    for (std::size_t offset : body_offsets) result.bodies.push_back(result.text.data() + offset);
    for (std::size_t offset : definition_offsets) result.definitions.push_back(result.text.data() + offset);
    return result;
  }();
  return built;
}

// Resident memory in bytes: the current size, or the peak since the last
// reset_peak_resident().
std::size_t resident_kilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stoul(line.substr(line.find(':') + 1));
  }
  return 0;
}

void reset_peak_resident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The peak resident memory that run adds, per formula of the corpus; the
// measurement itself is not timed.
template <typename Run>
double bytes_per_formula(benchmark::State& state, Run run) {
  state.PauseTiming();
  malloc_trim(0);
  const std::size_t before = resident_kilobytes("VmRSS:");
  reset_peak_resident();
  state.ResumeTiming();
  run();
  state.PauseTiming();
  const std::size_t peak = std::max(resident_kilobytes("VmHWM:"), resident_kilobytes("VmRSS:"));
  state.ResumeTiming();
  return peak > before ? static_cast<double>(peak - before) * 1024.0 / static_cast<double>(formula_count) : 0.0;
}

void report(benchmark::State& state, double memory, std::size_t failures) {
  if (failures != 0) state.SkipWithError((std::to_string(failures) + " lines of the corpus did not register").c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus().bytes));
  state.counters["bytes_per_formula"] = memory;
  state.counters["corpus_bytes"] = static_cast<double>(corpus().bytes);
}

void BM_ParseCorpus(benchmark::State& state) {
  const Corpus& lines = corpus();
  std::vector<ExpressionPtr> trees;
  trees.reserve(lines.bodies.size());
  double memory = 0;
  std::size_t failures = 0;
  for (auto _ : state) {
    memory = bytes_per_formula(state, [&] {
      for (const char* body : lines.bodies) trees.push_back(StringToExpression(body));
    });
    state.PauseTiming();
    for (const ExpressionPtr& tree : trees) failures += tree ? 0 : 1;
    trees.clear();
    state.ResumeTiming();
  }
  report(state, memory, failures);
}
BENCHMARK(BM_ParseCorpus)->Name("Corpus/Parse")->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RegisterCorpus(benchmark::State& state) {
  const Corpus& lines = corpus();
  double memory = 0;
  std::size_t failures = 0;
  for (auto _ : state) {
    memory = bytes_per_formula(state, [&] {
      for (std::size_t i = 0; i < lines.bodies.size(); ++i) {
        failures += KSTR_AddFormula("Book1.xls", lines.definitions[i], lines.bodies[i]) == 0 ? 0 : 1;
      }
    });
    state.PauseTiming();
    formula_list.clear();
    state.ResumeTiming();
  }
  report(state, memory, failures);
}
BENCHMARK(BM_RegisterCorpus)->Name("Corpus/Register")->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
