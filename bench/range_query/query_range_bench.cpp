// Time of one query per evaluation callback, over 10^3 to 10^6 data rows,
// with a host whose callbacks cost next to nothing: what remains is the
// library's own share (expansion, conversion, combination, answer), which
// must stay flat as the rows grow.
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
  state.counters["per_evaluation"] =
      benchmark::Counter(static_cast<double>(evaluations - before), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_QueryRange)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace
