// The query scanner: token rules, longest match, echo of other characters,
// newline count, and tokens of any length in texts of any length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "range_query/query_grammar.h"
#include "range_query/query_scanner.h"
#include "range_query/query_state.h"
#include "tests/support/captured_output.h"

namespace {

// Scans the whole text from a fresh start; each token as code:text.
std::vector<std::string> scan(const std::string& text) {
  // The scanner gets a bare pointer, so the text has to stay alive and unchanged while tokens are
  // read from it.
  query_input = text.c_str();
  // Needed after query_input is set: it drops what an earlier scan still held, so the next token
  // comes from the new text.
  query_scan_input();
  std::vector<std::string> tokens;
  while (int code = query_lex()) tokens.push_back(std::to_string(code) + ":" + query_token_text);
  EXPECT_STREQ(query_token_text, "") << "after the end of " << text;
  return tokens;
}

using Tokens = std::vector<std::string>;

struct ScanCase {
  std::string text;
  Tokens tokens;
};

TEST(QueryScanner, TokenRulesAndLongestMatch) {
  // The longest match wins: "SELECTa" is one name and not a keyword followed by a. "=>" is no
  // operator, so it gives "=" and ">". "!" may be part of a name, so an unprepared "a!=b" splits
  // into "a!" and "=".
  const std::vector<ScanCase> cases = {
      {"SELECT a FROM s WHERE a>1",
       {"257:SELECT", "260:a", "258:FROM", "260:s", "259:WHERE", "260:a", "267:>", "260:1"}},
      {"select a from s where a>1",
       {"257:select", "260:a", "258:from", "260:s", "259:where", "260:a", "267:>", "260:1"}},
      {"Or AND oR", {"273:Or", "272:AND", "273:oR"}},
      {"SELECTa selected select1 orders band",
       {"260:SELECTa", "260:selected", "260:select1", "260:orders", "260:band"}},
      {"Sheet1!A1:B10 $A$1 a.b 10.5 x_1 50% @^&",
       {"260:Sheet1!A1:B10", "260:$A$1", "260:a.b", "260:10.5", "260:x_1", "260:50%", "260:@^&"}},
      {"-5", {"269:-", "260:5"}},
      {"a>=b", {"260:a", "267:>=", "260:b"}},
      {"a=>b", {"260:a", "267:=", "267:>", "260:b"}},
      {"<= >= <> =< == <<", {"267:<=", "267:>=", "267:<>", "267:=", "267:<", "267:=", "267:=", "267:<", "267:<"}},
      {"a!=b", {"260:a!", "267:=", "260:b"}},
      {"( [ { ) ] } + - * / , # '",
       {"261:(", "262:[", "263:{", "264:)", "265:]", "266:}", "268:+", "269:-", "270:*", "271:/", "274:,", "275:#",
        "276:'"}},
      {"a b\tc", {"260:a", "260:b", "260:c"}},
      {"", {}},
  };
  for (const ScanCase& c : cases) EXPECT_EQ(scan(c.text), c.tokens) << c.text;
}

TEST(QueryScanner, EchoesCharactersOfNoTokenAndDropsThem) {
  CapturedOutput output;
  // The dropped characters still separate names, so ten single letters come back and not one long
  // name.
  const Tokens tokens = scan("a\"b;c?d|e~f\\g`h\ri\xE9j");
  EXPECT_EQ(output.out(), "\";?|~\\`\r\xE9");
  EXPECT_EQ(tokens, (Tokens{"260:a", "260:b", "260:c", "260:d", "260:e", "260:f", "260:g", "260:h", "260:i", "260:j"}));
}

TEST(QueryScanner, CountsNewlinesAcrossQueries) {
  // A new scan does not reset the counter, so the test compares with the value found at the start.
  const int32_t before = query_line_count;
  EXPECT_EQ(scan("a\n\nb"), (Tokens{"260:a", "260:b"}));
  EXPECT_EQ(query_line_count, before + 2);
  scan("\n");
  EXPECT_EQ(query_line_count, before + 3);
}

TEST(QueryScanner, LongNameComesWhole) {
  // The first two lengths lie on either side of 16384; the others are several times larger.
  for (size_t length : {16383u, 16384u, 40000u, 100000u}) {
    const std::string name(length, 'n');
    const Tokens tokens = scan("x " + name + " y");
    ASSERT_EQ(tokens.size(), 3u) << length;
    // Neither cut nor split: the name is one token, and the y after it is still found.
    EXPECT_EQ(tokens[1], "260:" + name);
    EXPECT_EQ(tokens[2], "260:y");
  }
}

TEST(QueryScanner, ReadsTheWholeTextAtOnce) {
  const std::string text = "a " + std::string(100000, 'n') + " b";
  query_input = text.c_str();
  query_scan_input();
  ASSERT_EQ(query_lex(), NAME);
  // After just one token the input pointer already stands at the end, so the rest of the text is
  // held by the scanner.
  EXPECT_EQ(query_input, text.c_str() + text.size());
}

TEST(QueryScanner, LongTextOfManyTokensKeepsEveryToken) {
  std::string text;
  Tokens expected;
  for (int i = 0; i < 5000; ++i) {
    // No spaces are needed, since ">" ends a name; 5000 rounds give 10000 tokens.
    text += "name" + std::to_string(i) + ">=";
    expected.push_back("260:name" + std::to_string(i));
    expected.push_back("267:>=");
  }
  EXPECT_EQ(scan(text), expected);
}

TEST(QueryScanner, RestartDiscardsWhatAnEarlierScanLeftUnread) {
  const std::string first = "aaa bbb ccc";
  query_input = first.c_str();
  query_scan_input();
  // Stops after "aaa", leaving two names unread that must not turn up in the next scan.
  ASSERT_EQ(query_lex(), NAME);
  EXPECT_EQ(scan("ddd"), (Tokens{"260:ddd"}));
}

TEST(QueryScanner, ReadInputDeliversAtMostTheMaximumAndAdvances) {
  const char* text = "abcdef";
  query_input = text;
  char destination[8] = {};
  // Six characters in portions of at most four: 4, then 2, then 0, which signals the end of the
  // input.
  EXPECT_EQ(query_read_input(destination, 4), 4);
  EXPECT_EQ(std::string(destination, 4), "abcd");
  EXPECT_EQ(query_input, text + 4);
  EXPECT_EQ(query_read_input(destination, 4), 2);
  EXPECT_EQ(query_read_input(destination, 4), 0);
  // By the lex convention, 1 means that no further input follows.
  EXPECT_EQ(query_wrap(), 1);
}

TEST(QueryScanner, FatalErrorReportsAndFailsTheQueryInsteadOfEndingTheProcess) {
  CapturedOutput output;
  EXPECT_THROW(query_fatal_error("fatal error - scanner input buffer overflow"), ScannerFailure);
  EXPECT_EQ(output.err(), "fatal error - scanner input buffer overflow\n");
  // The scanner must be usable again after the exception, with no special clean-up by the caller.
  EXPECT_EQ(scan("still works"), (Tokens{"260:still", "260:works"}));
}

}  // namespace
