// The help index against the number n of lines of its file: the load, and
// every id looked up once, must each cost O(n).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host_services/help_index.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}

// A file of n lines "id text", the ids 0..n-1 in order.
std::string help_file(int64_t n) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("help_index_bench_" + std::to_string(n))).string();
  std::ofstream file(path);
  for (int64_t id = 0; id < n; ++id) file << id << " page" << id << ".html\n";
  return path;
}

void BM_LoadHelpIndex(benchmark::State& state) {
  const std::string path = help_file(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(load_help_index(path.c_str()));
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadHelpIndex)->Apply(sizes);

void BM_LookUpEveryHelpId(benchmark::State& state) {
  const std::string path = help_file(state.range(0));
  load_help_index(path.c_str());
  std::remove(path.c_str());
  for (auto _ : state) {
    for (int32_t id = 0; id < state.range(0); ++id) benchmark::DoNotOptimize(find_help_entry(id));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LookUpEveryHelpId)->Apply(sizes);

}  // namespace
