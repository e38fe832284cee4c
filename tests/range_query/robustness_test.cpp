// Queries made of random pieces of the language: whatever the text, a query
// answers its length or -1 and leaves a terminated text in the buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "include/vandor.h"
#include "tests/range_query/fake_host.h"
#include "tests/support/captured_output.h"

namespace {

// Feeds 3000 random texts to the query function and checks only what must hold for any text: a
// result of at least -1, a terminator inside the buffer, and a length that matches the text when
// the query succeeds.
TEST(QueryRobustness, RandomTextsAnswerTheirLengthOrMinusOne) {
  FakeHost host({&KSTR_setAddrResult, &KSTR_setEvalResult});
  // The answers differ on purpose: a covers rows 2 to 5, b rows 5 to 10, c is a single cell, and
  // bad lacks the sheet part, which makes a query fail.
  host.add_column("a", "s", "A", 2, {1, 2, 3, 4});
  host.add_column("b", "s", "B", 5, {4, 3, 2, 1, 0, 9});
  host.answer_address("c", "s!$C$9");
  host.answer_address("bad", "C9");
  KSTR_Set_GetAddress_Func(FakeHost::address_callback());
  KSTR_Set_Eval_String_Func(FakeHost::eval_callback());

  static const std::vector<std::string> pieces = {"select ", "from ", "where ", " and ", " or ", "a", "b", "c",
                                                  "x.a",     "s",     "s x",    "[",     "]",    "(", ")", "{",
                                                  "}",       "#",     "'",      ",",     "+",    "-", "*", "/",
                                                  "<",       ">",     "=",      "!=",    "<>",   "1", " ", "&",
                                                  "bad",     "\"",    "~",      "\n",    ":",    "!", ".", "\xE9"};
  // The fixed seed repeats the same 3000 texts on every run.
  std::mt19937 random(5);
  std::vector<char> result(1 << 16);
  CapturedOutput quiet;
  for (int i = 0; i < 3000; ++i) {
    // About two texts in three start with a valid head, so many get past the parser's first
    // tokens.
    std::string text = random() % 3 ? "select a from s where " : "";
    for (int n = 1 + random() % 25; n > 0; --n) text += pieces[random() % pieces.size()];
    // Wipes the previous answer, whose terminator would otherwise satisfy the check below.
    std::fill(result.begin(), result.end(), 'x');
    const int32_t length = KSTR_query_range(text.c_str(), result.data());
    ASSERT_GE(length, -1) << text;
    // Searches only within the buffer, and comes before strlen, which needs a terminator to stop.
    ASSERT_TRUE(std::memchr(result.data(), '\0', result.size())) << text;
    if (length >= 0) {
      ASSERT_EQ(static_cast<size_t>(length), std::strlen(result.data())) << text;
    }
  }
}

}  // namespace
