// KSTR_split_string: one token per call, continuing after a null text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tessary.h"

namespace {

// One call: whether it names the text or continues (null text), the
// separators, the result and the token then in the buffer.
struct Call {
  // True passes the text itself and starts a new scan; false passes null and goes on with the
  // calling thread's scan.
  bool names_text;
  const char* separators;
  int32_t result;
  // Left empty for results of 0 or -1, where run_calls compares no token.
  std::string token = {};
};

// Runs the calls in order on the text, which the export writes into and
// which lives as long as later calls may continue in it.
void run_calls(std::string& text, const std::vector<Call>& calls) {
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Call& call = calls[i];
    char buffer[TESSARY_BUFFER_SIZE];
    // The fill gives the buffer a known first byte, so a call without a token can be shown to have
    // left it alone.
    std::memset(buffer, '#', sizeof buffer);
    // A wrong result ends run_calls but not the test that called it.
    ASSERT_EQ(KSTR_split_string(call.names_text ? text.data() : nullptr, call.separators, buffer), call.result)
        << "call " << i;
    if (call.result > 0) {
      EXPECT_EQ(std::string(buffer), call.token) << "call " << i;
    } else {
      EXPECT_EQ(buffer[0], '#') << "call " << i << " touched the buffer";
    }
  }
}

constexpr bool names = true;
constexpr bool goes_on = false;

TEST(SplitString, SkipsRunsOfSeparatorsAndStaysExhausted) {
  std::string text = "  alpha,, beta ";
  run_calls(text, {{names, ", ", 5, "alpha"},
                   {goes_on, ", ", 4, "beta"},
                   {goes_on, ", ", 0},
                   {goes_on, ", ", 0},
                   {goes_on, ", ", 0}});
}

// A list of just one blank also splits at the tab. With " ," the tab is an ordinary character, so
// the first token is the three characters a, tab, b.
TEST(SplitString, LoneBlankAlsoSeparatesAtTabs) {
  std::string text = "a\tb c";
  run_calls(text, {{names, " ", 1, "a"}, {goes_on, " ", 1, "b"}, {goes_on, " ", 1, "c"}, {goes_on, " ", 0}});
  text = "a\tb c";
  run_calls(text, {{names, " ,", 3, "a\tb"}, {goes_on, " ,", 1, "c"}, {goes_on, " ,", 0}});
}

TEST(SplitString, SeparatorsMayChangeFromCallToCall) {
  std::string text = "a,b;c,d";
  run_calls(text, {{names, ",", 1, "a"}, {goes_on, ";", 1, "b"}, {goes_on, ",", 1, "c"}, {goes_on, ";", 1, "d"}});
}

TEST(SplitString, OnlyTheFirstThirtySeparatorsCount) {
  // The 30 z's use up the places that count, so the comma in place 31 separates nothing and "a,b"
  // runs up to the z.
  const std::string thirty_one = std::string(30, 'z') + ",";
  std::string text = "a,bzc";
  run_calls(text, {{names, thirty_one.c_str(), 3, "a,b"}, {goes_on, thirty_one.c_str(), 1, "c"}});
}

// After "a b" is cut off at the comma, the rest "c" comes out whole. From the start of a text even
// the leading blank belongs to the token, which makes 6 characters.
TEST(SplitString, EmptyOrNullSeparatorsMakeTheRestOneToken) {
  for (const char* none : {"", static_cast<const char*>(nullptr)}) {
    std::string text = "a b,c";
    run_calls(text, {{names, ",", 3, "a b"}, {goes_on, none, 1, "c"}, {goes_on, none, 0}});
    text = " a b,c";
    run_calls(text, {{names, none, 6, " a b,c"}, {goes_on, none, 0}});
  }
}

TEST(SplitString, HighBytesSeparate) {
  std::string text =
      "a\xA7"
      "b\xFF"
      "c";
  run_calls(text, {{names, "\xA7\xFF", 1, "a"}, {goes_on, "\xA7\xFF", 1, "b"}, {goes_on, "\xFF", 1, "c"}});
}

TEST(SplitString, TextOfSeparatorsOnlyHasNoToken) {
  std::string text = ",,,";
  run_calls(text, {{names, ",", 0}, {goes_on, ",", 0}});
  text = "";
  run_calls(text, {{names, ",", 0}});
}

TEST(SplitString, LongTokenIsCutButTheScanGoesOnBehindIt) {
  std::string text = std::string(1500, 'x') + ",y";
  // The token is cut to 1023 characters, yet the next call answers "y" and not the other 477 x's.
  run_calls(text, {{names, ",", 1023, std::string(1023, 'x')}, {goes_on, ",", 1, "y"}});
}

TEST(SplitString, OverwritesTheSeparatorBehindTheToken) {
  std::string text = "ab,cd;ef";
  run_calls(text, {{names, ",;", 2, "ab"}});
  // The explicit length 8 keeps the zero inside the expected text. The semicolon is still there,
  // because a call overwrites only the separator that ended its own token.
  EXPECT_EQ(text, std::string("ab\0cd;ef", 8));
  run_calls(text, {{goes_on, ",;", 2, "cd"}});
  EXPECT_EQ(text, std::string("ab\0cd\0ef", 8));
}

TEST(SplitString, NullBufferAnswersMinusOneAndMovesNothing) {
  std::string text = "a,b,c";
  run_calls(text, {{names, ",", 1, "a"}});
  char other[] = "x,y";
  // A refused call does not make `other` the current text either: the continuing call below still
  // finds "b" in `text`.
  EXPECT_EQ(KSTR_split_string(other, ",", nullptr), -1);
  EXPECT_STREQ(other, "x,y");
  run_calls(text, {{goes_on, ",", 1, "b"}});
}

TEST(SplitString, EachThreadHasItsOwnPosition) {
  std::string text = "a,b";
  run_calls(text, {{names, ",", 1, "a"}});
  std::thread other([] {
    std::string fresh = "unused";
    // A thread that has named no text yet has nothing to continue, so the answer is -1 and not the
    // 0 of an exhausted text.
    run_calls(fresh, {{goes_on, ",", -1}});
    std::string own = "p q";
    run_calls(own, {{names, " ", 1, "p"}});
  });
  // Joined first, so that the other thread's scan of "p q" is over before this thread continues
  // with its own "b".
  other.join();
  run_calls(text, {{goes_on, ",", 1, "b"}});
}

}  // namespace
