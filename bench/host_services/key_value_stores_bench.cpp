// Cost of the context table, the attribute list and the message queue
// against the number of keys or messages N: N operations must cost O(N).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host_services/key_value_stores.h"

namespace {

std::vector<std::string> make_keys(int64_t n) {
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(n));
  for (int64_t i = 0; i < n; ++i) keys.push_back("key" + std::to_string(i));
  return keys;
}

void sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// N new keys, each set twice, then each read.
void BM_ContextSetAndGet(benchmark::State& state) {
  const std::vector<std::string> keys = make_keys(state.range(0));
  for (auto _ : state) {
    ContextTable context;
    for (const std::string& key : keys) context.set(key, "first");
    for (const std::string& key : keys) context.set(key, "second");
    std::size_t found = 0;
    for (const std::string& key : keys) found += context.find(key) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContextSetAndGet)->Apply(sizes);

// N keys with two values each: put, read the newest, delete.
void BM_AttributePutGetDelete(benchmark::State& state) {
  const std::vector<std::string> keys = make_keys(state.range(0));
  for (auto _ : state) {
    AttributeList attributes;
    for (const std::string& key : keys) attributes.put(key, "old");
    for (const std::string& key : keys) attributes.put(key, "new");
    std::size_t found = 0;
    for (const std::string& key : keys) found += attributes.newest(key) != nullptr;
    for (const std::string& key : keys) attributes.remove(key);
    benchmark::DoNotOptimize(found);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AttributePutGetDelete)->Apply(sizes);

// One key holding N values, deleted at once.
void BM_AttributeDeleteOneFullKey(benchmark::State& state) {
  for (auto _ : state) {
    AttributeList attributes;
    for (int64_t i = 0; i < state.range(0); ++i) attributes.put("key", "value");
    attributes.remove("key");
    benchmark::DoNotOptimize(attributes);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AttributeDeleteOneFullKey)->Apply(sizes);

// N messages queued, then all taken out.
void BM_QueueRoundTrips(benchmark::State& state) {
  const std::vector<std::string> keys = make_keys(state.range(0));
  for (auto _ : state) {
    MessageQueue queue;
    for (const std::string& key : keys) queue.push(KeyValueEntry{key, "value"});
    std::size_t taken = 0;
    while (queue.take()) ++taken;
    benchmark::DoNotOptimize(taken);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_QueueRoundTrips)->Apply(sizes);

}  // namespace
