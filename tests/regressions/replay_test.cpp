// Replays the seed inputs and the regression inputs of the fuzz targets:
// each file of fuzz/corpus/<target>/ and tests/regressions/<target>/ goes
// once through the target's entry point, whose checks abort on a fault.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Turns one list of fuzz targets into ordinary tests. KSTR_REPLAY_TARGETS is expanded twice, first
// to declare each entry point and then to build the table of names and functions. Every table row
// becomes one test, which collects the target's input files and passes their bytes to the entry
// point.
#define KSTR_REPLAY_TARGET(name) extern "C" int replay_##name(const uint8_t* data, size_t size);
KSTR_REPLAY_TARGETS
#undef KSTR_REPLAY_TARGET

namespace {

using EntryPoint = int (*)(const uint8_t*, size_t);

struct ReplayTarget {
  const char* name;
  EntryPoint entry;
};

// The comma belongs to the macro, because the list expands to rows with nothing else between them.
#define KSTR_REPLAY_TARGET(name) ReplayTarget{#name, &replay_##name},
constexpr ReplayTarget targets[] = {KSTR_REPLAY_TARGETS};
#undef KSTR_REPLAY_TARGET

std::vector<std::filesystem::path> inputs_of(const std::string& target) {
  std::vector<std::filesystem::path> inputs;
  for (const std::filesystem::path& directory :
       {std::filesystem::path(FUZZ_CORPUS) / target, std::filesystem::path(REGRESSIONS) / target}) {
    // A target may have no directory of one kind; iterating over a missing one would throw.
    if (!std::filesystem::is_directory(directory)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  return inputs;
}

class FuzzReplay : public testing::TestWithParam<ReplayTarget> {};

TEST_P(FuzzReplay, EverySeedAndRegressionInputPasses) {
  const std::vector<std::filesystem::path> inputs = inputs_of(GetParam().name);
  // Without this check a wrong path would make the test pass having replayed nothing.
  ASSERT_FALSE(inputs.empty()) << "no seed input for " << GetParam().name;
  for (const std::filesystem::path& input : inputs) {
    SCOPED_TRACE(input.string());
    // Binary mode keeps Windows from translating line ends, so the target sees the exact bytes.
    std::ifstream file(input, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(GetParam().entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

// Names each test after its target instead of a running number.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(targets),
                         [](const testing::TestParamInfo<ReplayTarget>& info) { return std::string(info.param.name); });

}  // namespace
