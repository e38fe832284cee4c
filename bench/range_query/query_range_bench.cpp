// Time of one query per evaluation callback, over 10^3 to 10^6 data rows,
// with a host whose callbacks cost next to nothing: what remains is the
// library's own share (expansion, conversion, combination, answer), which
// must stay flat as the rows grow. And the time of one query whose
// condition holds one name of 1, 10 and 100 MB, which must grow linearly.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "include/vandor.h"

namespace {

std::string column_address;  // every column spans the same rows
int64_t evaluations = 0;

void KSTR_CALL answer_address(BSTR, BSTR, BSTR name) {
  // The three columns are one-letter names; numbers stay literal.
  if (name[0] >= 'a' && name[0] <= 'c' && name[1] == 0) KSTR_setAddrResult(column_address.c_str());
}

void KSTR_CALL answer_evaluation(BSTR) {
  // Two rows in three hold: the answer has many runs.
  KSTR_setEvalResult(++evaluations % 3 != 0 ? 1 : 0);
}

// The library's diagnostics go to /dev/null while a query runs.
class QuietStdout {
 public:
  QuietStdout() : saved_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

void BM_QueryRange(benchmark::State& state) {
  const int64_t rows = state.range(0);
  column_address = "Sheet1!$A$2:$A$" + std::to_string(rows + 1);
  KSTR_Set_GetAddress_Func(&answer_address);
  KSTR_Set_Eval_String_Func(&answer_evaluation);
  std::vector<char> result(static_cast<size_t>(rows) * 24 + 64);
  const int64_t before = evaluations;
  for (auto _ : state) {
    QuietStdout quiet;
    benchmark::DoNotOptimize(KSTR_query_range("select a from Sheet1 where a>1 and b<2 or c=3", result.data()));
  }
  state.counters["per_evaluation"] = benchmark::Counter(static_cast<double>(evaluations - before),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_QueryRange)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

// One long name, which the host leaves unanswered, compared with a column
// of two rows: the text passes the preparation, the scanner, the lookup and
// both evaluations whole.
void BM_QueryWithLongName(benchmark::State& state) {
  column_address = "Sheet1!$A$2:$A$3";
  KSTR_Set_GetAddress_Func(&answer_address);
  KSTR_Set_Eval_String_Func(&answer_evaluation);
  const std::string query = "select a from Sheet1 where b > " + std::string(static_cast<size_t>(state.range(0)), 'n');
  std::vector<char> result(64);
  for (auto _ : state) {
    QuietStdout quiet;
    benchmark::DoNotOptimize(KSTR_query_range(query.c_str(), result.data()));
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_QueryWithLongName)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Arg(100 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
