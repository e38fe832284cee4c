// The cycle check, evaluation order, DDE and link exports on three tables:
//   chain N:     f0 = f1+[B0]A1, f1 = f2+[B1]A1, ..., a chain of N formulas;
//   doubling D:  f1 = f2+f2, ..., fD = [Last]A1, each body naming the next
//                twice (2^D steps for a walk that repeats work);
//   scope N:     N formulas of one scope, f_i = f_{i+1}+f_{i+7}+[B_i]A1;
//   ring N:      f_i = f_{i+1}(c), f_{N-1} = f_0(c): every formula of the
//                scope's list is met again through the ring;
//   listed ring M: a ring c_i = c_{i+1} of M formulas, g = c_0+1, and M
//                formulas L_j = g(c_0) registered last, so each of them is
//                walked first and meets the ring through g and then once
//                more through the argument c_0. Two-character heads keep
//                the whole answer (2M+1 heads) within the caller's 1023
//                characters up to M = 170;
//   argument ring M: a_i = a_{i+1}(n_i), a_{M-1} = a_0(n_{M-1}), n_i = a_i+1,
//                the a_i registered last: each of them meets the ring, and
//                the first one does not walk its own argument: the ring
//                waits for it, and the next one walks it in their place;
//   blocked ring M: b_1 = d(f), b_j = d(b_{j-1}), d = b_M, f = b_1(y), y
//                without a body, f registered last and then b_1, ..., b_M:
//                the b wait for f, and each b_j of the list finds every
//                way back through itself (the ways from d are found once);
//   wide blocked ring M: the blocked ring with b_j = d(b_{j-1},z+z+...+z),
//                bodies of 1000 characters;
//   dense blocked ring M: the blocked ring with
//                b_j = d(b_{j-1},b_{j+1},...,b_{M-1}): every b leads to
//                every b above it, M^2/2 references in all;
//   wide start N: f0 = f1+w1+...+w199 with w_i = 1, then the chain
//                f_i = f_{i+1} of N formulas: one body of 200 references,
//                then N bodies of one.
// Each request reads the formulas it reaches once (the blocked rings once
// more to find the ways back), so its time grows linearly with N (or D) and
// with M^2 for the dense blocked ring. The order and link exports stop at
// the caller's limit of 1023 characters; the whole lists are measured
// through get_dependency_order and get_link_files.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "formula_engine/engine_state.h"
#include "formula_engine/walks/cycle_check.h"
#include "formula_engine/walks/dependency_order.h"
#include "formula_engine/walks/link_queries.h"
#include "tessary.h"

namespace {

std::string name_of(int64_t i) { return "f" + std::to_string(i); }

void make_chain(int64_t length) {
  formula_list.clear();
  for (int64_t i = length - 1; i >= 0; --i) {
    const std::string body = i + 1 < length ? name_of(i + 1) + "+[B" + std::to_string(i) + "]A1" : "1";
    add_formula("Book1", name_of(i).c_str(), body.c_str());
  }
}

void make_doubling(int64_t depth) {
  formula_list.clear();
  add_formula("Book1", name_of(depth).c_str(), "[Last]A1");
  for (int64_t i = depth - 1; i >= 1; --i) {
    const std::string next = name_of(i + 1);
    add_formula("Book1", name_of(i).c_str(), (next + "+" + next).c_str());
  }
}

void make_scope(int64_t size) {
  formula_list.clear();
  for (int64_t i = 0; i < size; ++i) {
    const std::string body = name_of(i + 1) + "+" + name_of(i + 7) + "+[B" + std::to_string(i) + "]A1";
    add_formula("Book1", name_of(i).c_str(), body.c_str());
  }
}

void make_ring(int64_t size) {
  formula_list.clear();
  add_formula("Book1", "c", nullptr);
  for (int64_t i = 0; i < size; ++i) {
    add_formula("Book1", name_of(i).c_str(), (name_of((i + 1) % size) + "(c)").c_str());
  }
}

// A head of two characters: a letter from first onwards and a letter or digit.
std::string short_head(char first, int64_t i) {
  static constexpr std::string_view second = "abcdefghijklmnopqrstuvwxyz0123456789";
  return {static_cast<char>(first + i / 36), second[static_cast<std::size_t>(i % 36)]};
}

void make_listed_ring(int64_t size) {
  formula_list.clear();
  for (int64_t i = 0; i < size; ++i) {
    add_formula("Book1", short_head('a', i).c_str(), short_head('a', (i + 1) % size).c_str());
  }
  const std::string first = short_head('a', 0);
  add_formula("Book1", "g", (first + "+1").c_str());
  for (int64_t j = 0; j < size; ++j) add_formula("Book1", short_head('n', j).c_str(), ("g(" + first + ")").c_str());
}

void make_argument_ring(int64_t size) {
  formula_list.clear();
  for (int64_t i = 0; i < size; ++i)
    add_formula("Book1", short_head('n', i).c_str(), (short_head('a', i) + "+1").c_str());
  for (int64_t i = 0; i < size; ++i) {
    const std::string body = short_head('a', (i + 1) % size) + "(" + short_head('n', i) + ")";
    add_formula("Book1", short_head('a', i).c_str(), body.c_str());
  }
}

// The blocked ring, each b_j after b_0 called as d(b_{j-1} + arguments(j)).
template <typename Arguments>
void make_blocked_ring_calling(int64_t size, Arguments arguments) {
  formula_list.clear();
  add_formula("Book1", "y", nullptr);
  add_formula("Book1", "d", short_head('b', size - 1).c_str());
  for (int64_t j = size - 1; j >= 1; --j) {
    const std::string body = "d(" + short_head('b', j - 1) + arguments(j) + ")";
    add_formula("Book1", short_head('b', j).c_str(), body.c_str());
  }
  add_formula("Book1", short_head('b', 0).c_str(), "d(f)");
  add_formula("Book1", "f", (short_head('b', 0) + "(y)").c_str());
}

void make_blocked_ring(int64_t size) {
  make_blocked_ring_calling(size, [](int64_t) { return std::string(); });
}

void make_wide_blocked_ring(int64_t size) {
  std::string padding = ",z";
  while (padding.size() < 1000) padding += "+z";
  make_blocked_ring_calling(size, [&padding](int64_t) { return padding; });
}

void make_dense_blocked_ring(int64_t size) {
  make_blocked_ring_calling(size, [size](int64_t j) {
    std::string above;
    for (int64_t i = j + 1; i < size; ++i) above += "," + short_head('b', i);
    return above;
  });
}

void make_wide_start(int64_t length) {
  formula_list.clear();
  std::string first = name_of(1);
  for (int i = 1; i < 200; ++i) {
    const std::string wide = "w" + std::to_string(i);
    add_formula("Book1", wide.c_str(), "1");
    first += "+" + wide;
  }
  add_formula("Book1", name_of(0).c_str(), first.c_str());
  for (int64_t i = 1; i <= length; ++i) {
    add_formula("Book1", name_of(i).c_str(), i < length ? name_of(i + 1).c_str() : "1");
  }
}

using Maker = void (*)(int64_t);

// The formula that the requests of one name start from.
const char* start_of(Maker make) { return make == make_doubling ? "f1" : "f0"; }

template <Maker Make>
void check_cyclic_bench(benchmark::State& state) {
  Make(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(KSTR_CheckCyclic("Book1", start_of(Make)));
  state.SetComplexityN(state.range(0));
}

template <Maker Make>
void is_dde_format_bench(benchmark::State& state) {
  Make(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(KSTR_IsDdeFormat("Book1", start_of(Make)));
  state.SetComplexityN(state.range(0));
}

template <Maker Make>
void dependency_order_export_bench(benchmark::State& state) {
  Make(state.range(0));
  char buffer[TESSARY_BUFFER_SIZE];
  for (auto _ : state) benchmark::DoNotOptimize(KSTR_GetDependencyOrder("Book1", buffer));
  state.SetComplexityN(state.range(0));
}

// The export on a table whose whole answer fits the caller's buffer.
template <Maker Make>
void complete_dependency_order_bench(benchmark::State& state) {
  Make(state.range(0));
  char buffer[TESSARY_BUFFER_SIZE];
  if (KSTR_GetDependencyOrder("Book1", buffer) < 0) state.SkipWithError("the answer does not fit the buffer");
  for (auto _ : state) benchmark::DoNotOptimize(KSTR_GetDependencyOrder("Book1", buffer));
  state.SetComplexityN(state.range(0));
}

template <Maker Make>
void dependency_order_whole_bench(benchmark::State& state) {
  Make(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(get_dependency_order("Book1"));
  state.SetComplexityN(state.range(0));
}

template <Maker Make>
void link_files_export_bench(benchmark::State& state) {
  Make(state.range(0));
  char buffer[TESSARY_BUFFER_SIZE];
  for (auto _ : state) benchmark::DoNotOptimize(KSTR_GetLinkFiles("Book1", buffer));
  state.SetComplexityN(state.range(0));
}

template <Maker Make>
void link_files_whole_bench(benchmark::State& state) {
  Make(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(get_link_files("Book1"));
  state.SetComplexityN(state.range(0));
}

#define KSTR_WALK_BENCHMARKS(maker, low, high, multiplier)                                                        \
  BENCHMARK(check_cyclic_bench<maker>)->RangeMultiplier(multiplier)->Range(low, high)->Complexity(benchmark::oN); \
  BENCHMARK(is_dde_format_bench<maker>)->RangeMultiplier(multiplier)->Range(low, high);                           \
  BENCHMARK(dependency_order_export_bench<maker>)->RangeMultiplier(multiplier)->Range(low, high);                 \
  BENCHMARK(dependency_order_whole_bench<maker>)                                                                  \
      ->RangeMultiplier(multiplier)                                                                               \
      ->Range(low, high)                                                                                          \
      ->Complexity(benchmark::oN);                                                                                \
  BENCHMARK(link_files_export_bench<maker>)->RangeMultiplier(multiplier)->Range(low, high);                       \
  BENCHMARK(link_files_whole_bench<maker>)->RangeMultiplier(multiplier)->Range(low, high)->Complexity(benchmark::oN);

KSTR_WALK_BENCHMARKS(make_chain, 1000, 100000, 10)
KSTR_WALK_BENCHMARKS(make_scope, 1000, 100000, 10)
BENCHMARK(dependency_order_whole_bench<make_ring>)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(check_cyclic_bench<make_ring>)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(complete_dependency_order_bench<make_listed_ring>)->Arg(17)->Arg(54)->Arg(170)->Complexity(benchmark::oN);
BENCHMARK(complete_dependency_order_bench<make_argument_ring>)->Arg(17)->Arg(54)->Arg(170)->Complexity(benchmark::oN);
BENCHMARK(complete_dependency_order_bench<make_blocked_ring>)->Arg(17)->Arg(54)->Arg(170)->Complexity(benchmark::oN);
BENCHMARK(complete_dependency_order_bench<make_wide_blocked_ring>)
    ->Arg(17)
    ->Arg(54)
    ->Arg(170)
    ->Complexity(benchmark::oN);
BENCHMARK(complete_dependency_order_bench<make_dense_blocked_ring>)
    ->Arg(17)
    ->Arg(54)
    ->Arg(170)
    ->Complexity(benchmark::oN);
BENCHMARK(check_cyclic_bench<make_wide_start>)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

// Depth 10 to 60: a walk that repeated work would take 2^60 steps.
BENCHMARK(check_cyclic_bench<make_doubling>)->DenseRange(10, 60, 10)->Complexity(benchmark::oN);
BENCHMARK(dependency_order_whole_bench<make_doubling>)->DenseRange(10, 60, 10)->Complexity(benchmark::oN);
BENCHMARK(dependency_order_export_bench<make_doubling>)->DenseRange(10, 60, 10);
BENCHMARK(link_files_export_bench<make_doubling>)->DenseRange(10, 60, 10);
BENCHMARK(is_dde_format_bench<make_doubling>)->DenseRange(10, 60, 10);

}  // namespace
