// The DDE exports over the in-process DDEML stand-in, whose servers record
// every poke they receive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_services/host_state.h"
#include "platform/linux/dde_standin.h"
#include "tessary.h"

namespace {

// Equality is defaulted so that a whole vector of pokes can be compared in one expectation, which
// checks item, bytes, format and order together.
struct Poke {
  std::string item;
  std::vector<BYTE> data;
  UINT format;
  bool operator==(const Poke&) const = default;
};

std::vector<BYTE> bytes(std::string_view text) { return {text.begin(), text.end()}; }

class DdeClient : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler logs a poke before it answers, so a refused poke is in the log too. Only the
    // item "refused" gets a negative answer.
    dde_standin::register_server("Quotes", "Sheet1",
                                 [this](std::string_view item, std::span<const BYTE> data, UINT format) {
                                   pokes.push_back({std::string(item), {data.begin(), data.end()}, format});
                                   return item != "refused";
                                 });
  }
  void TearDown() override {
    // Runs before the servers are removed, so that a test which leaves a conversation open does
    // not pass the library's global DDE state on to the next test.
    KSTR_DllDdeEnd();
    dde_standin::remove_servers();
  }

  static bool state_is_clear() {
    return dde_instance == 0 && dde_service == nullptr && dde_topic == nullptr && dde_item == nullptr &&
           dde_conversation == nullptr && dde_last_result == nullptr;
  }

  std::vector<Poke> pokes;
};

TEST_F(DdeClient, PokesTheDataWithItsNulAsFormatFive) {
  ASSERT_EQ(KSTR_DllDdeStart("Quotes", "Sheet1"), 1);
  EXPECT_EQ(dde_standin::string_handle_count(), 0u);
  EXPECT_EQ(KSTR_DllDdePoke("R1C1", "abc"), 1);
  EXPECT_EQ(KSTR_DllDdePoke("R2C2", ""), 1);
  EXPECT_EQ(KSTR_DllDdePoke("refused", "x"), 0);
  EXPECT_EQ(dde_standin::string_handle_count(), 0u);
  // The views are built with explicit lengths to take in the terminating NUL: "abc" is 4 bytes,
  // "x" is 2, and the empty text is a single zero byte rather than no data.
  EXPECT_EQ(pokes, (std::vector<Poke>{
                       {"R1C1", bytes({"abc", 4}), 5}, {"R2C2", bytes({"", 1}), 5}, {"refused", bytes({"x", 2}), 5}}));

  EXPECT_EQ(KSTR_DllDdeEnd(), 1);
  EXPECT_TRUE(state_is_clear());
  EXPECT_EQ(dde_standin::instance_count(), 0u);
  EXPECT_EQ(dde_standin::conversation_count(), 0u);
}

TEST_F(DdeClient, PokeOrEndWithoutAConversation) {
  EXPECT_EQ(KSTR_DllDdePoke("R1C1", "abc"), 0);
  // Ending with nothing started still answers 1, which is why TearDown can call it after every
  // test.
  EXPECT_EQ(KSTR_DllDdeEnd(), 1);
  EXPECT_TRUE(state_is_clear());
  EXPECT_TRUE(pokes.empty());
}

TEST_F(DdeClient, FailedStartKeepsTheInstanceUntilTheEnd) {
  EXPECT_EQ(KSTR_DllDdeStart("Nobody", "Sheet1"), 0);
  EXPECT_EQ(KSTR_DllDdeStart("Quotes", "Sheet2"), 0);
  // Two failed starts leave one instance, not two: the second start reuses what the first one set
  // up, and only the end gives it back.
  EXPECT_EQ(dde_standin::instance_count(), 1u);
  EXPECT_EQ(dde_standin::string_handle_count(), 0u);
  EXPECT_EQ(KSTR_DllDdeEnd(), 1);
  EXPECT_EQ(dde_standin::instance_count(), 0u);
  EXPECT_EQ(KSTR_DllDdeStart("Quotes", "Sheet1"), 1);
}

TEST_F(DdeClient, AbsentTextsReachNoDdeCall) {
  EXPECT_EQ(KSTR_DllDdeStart(nullptr, "Sheet1"), 0);
  EXPECT_EQ(KSTR_DllDdeStart("Quotes", nullptr), 0);
  EXPECT_EQ(dde_standin::instance_count(), 0u);
  // A real conversation is opened here so that the two zeros below come from the null arguments
  // and not from a missing conversation.
  ASSERT_EQ(KSTR_DllDdeStart("Quotes", "Sheet1"), 1);
  EXPECT_EQ(KSTR_DllDdePoke(nullptr, "abc"), 0);
  EXPECT_EQ(KSTR_DllDdePoke("R1C1", nullptr), 0);
  EXPECT_TRUE(pokes.empty());
  EXPECT_EQ(KSTR_DllDdePoke("R1C1", "abc"), 1);
}

}  // namespace
