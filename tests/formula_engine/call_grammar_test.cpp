// The call grammar and lexer: the trees of calls and range-item patterns,
// the texts that do not parse with their diagnostics, and the limits of the
// input and the stacks.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <string_view>

#include "formula_engine/engine_state.h"
#include "formula_engine/syntax/call_grammar.h"
#include "formula_engine/syntax/call_lexer.h"
#include "formula_engine/syntax/parse.h"
#include "frame/limits.h"
#include "tests/formula_engine/tree_dump.h"
#include "tests/support/captured_output.h"
#include "tests/support/text_mutation.h"

namespace {

struct TreeCase {
  const char* text;
  const char* tree;
};

// Both diagnostics lines of this grammar go to standard output.
struct CapturedParse {
  ExpressionPtr tree;
  std::string out;
};

CapturedParse parse_capturing(const std::string& text) {
  CapturedOutput output;
  CapturedParse result;
  result.tree = StringToMacroExpression(text.c_str());
  result.out = output.out();
  return result;
}

std::string nested_calls(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "f(";
  return text + "x" + std::string(static_cast<size_t>(depth), ')');
}

TEST(CallGrammar, BuildsTheTreeOfEveryCall) {
  const TreeCase cases[] = {
      {"Margin(A1)", "Margin{p}(A1)"},
      {"f(a, g(b), c)", "f{p}(a,g{p}(b),c)"},
      {"f(a,g(h(b,),c),d)", "f{p}(a,g{p}(h{p}(b,\"\"),c),d)"},
      {"Cost", "Cost"},
      {"f()", "f{p}(\"\")"},
      {"f(a,)", "f{p}(a,\"\")"},
      // Everything but the delimiters is part of a word: operators, "!",
      // quote characters after the first, blanks inside and after a word.
      {"f(Sheet1!A1+2, x y)", "f{p}(Sheet1!A1+2,\"x y\")"},
      {"[Book1]Sheet1!A1:B2", "[Book1]Sheet1!A1:B2"},
      {"f(a\"b)", "f{p}(\"a\\\"b\")"},
      {"f (x)", "\"f \"{p}(x)"},
      {"f(x,  y )", "f{p}(x,\"y \")"},
      {"f(x ,y)", "f{p}(\"x \",y)"},
      {"  a  ", "\"a  \""},
      {"a b", "\"a b\""},
      {"f(\xE9t\xE9)", "f{p}(\xE9t\xE9)"},
      // A tab ends a word and is skipped like a blank before one.
      {"f(a,\tb)", "f{p}(a,b)"},
      {"f(a\t,b)", "f{p}(a,b)"},
      {"\tf\t(\ta\t)\t", "f{p}(a)"},
      // A backslash takes the next character literally.
      {"f(a\\,b)", "f{p}(\"a,b\")"},
      {"f(\\(x\\))", "f{p}(\"(x)\")"},
      {"f(a\\\tb)", "f{p}(\"a\tb\")"},
      {"a\\", "a"},
      // Quoted arguments keep their quotes and may hold delimiters.
      {"f(\"a,b\", 'c)d')", "f{p}(\"\\\"a,b\\\"\",\"'c)d'\")"},
      {"f('it\\'s')", "f{p}('it's')"},
  };
  for (const TreeCase& c : cases) {
    CapturedParse parsed = parse_capturing(c.text);
    EXPECT_EQ(dump(parsed.tree), c.tree) << "text: " << c.text << "\n" << parsed.out;
  }
}

TEST(CallGrammar, RejectsTextsThatDoNotParse) {
  const char* const texts[] = {
      "",       "  ",  "\t", "(a)", "f(a)(b)", "f(a)b", "f(a) b", "a\tb",   "f(,a)",    "f(a,,b)",
      "f(a,,)", "f(a", "f(", "f)",  "f(a))",   ",",     "a,b",    "f((a))", "f(\"open",
  };
  const std::regex error_lines(
      R"(# Error : parse error near [^\n]*\nPARSE ERROR in StringToMacroExpression \(.*,[0-9a-f]+\)\n)");
  for (const char* text : texts) {
    CapturedParse parsed = parse_capturing(text);
    EXPECT_EQ(parsed.tree, nullptr) << "text: " << text << " gave " << dump(parsed.tree);
    EXPECT_TRUE(std::regex_match(parsed.out, error_lines)) << parsed.out;
    EXPECT_EQ(parse_result, nullptr);
  }
}

TEST(CallGrammar, ErrorLinesShowTheRootThatTheStartRuleHadSet) {
  CapturedParse before_start = parse_capturing("f(a,,b)");
  EXPECT_EQ(before_start.out,
            "# Error : parse error near a\n"
            "PARSE ERROR in StringToMacroExpression (f(a,,b),0)\n");

  // f(a) is the whole call before the word behind it is found.
  CapturedParse after_start = parse_capturing("f(a)b");
  const std::regex nonzero_root(
      R"(# Error : parse error near b\nPARSE ERROR in StringToMacroExpression \(f\(a\)b,0*[1-9a-f][0-9a-f]*\)\n)");
  EXPECT_TRUE(std::regex_match(after_start.out, nonzero_root)) << after_start.out;
  EXPECT_EQ(after_start.tree, nullptr);
}

TEST(CallGrammar, TextsUpToTheInputLimitParse) {
  const std::string word(1023, 'w');
  EXPECT_EQ(dump(parse_capturing(word).tree), word);

  const std::string call = "f(" + std::string(1020, 'a') + ")";
  CapturedParse parsed = parse_capturing(call);
  ASSERT_NE(parsed.tree, nullptr);
  EXPECT_EQ(parsed.tree->children.at(0)->name.size(), 1020u);
}

TEST(CallGrammar, RefusesATextOverTheInputLimitAsAParseError) {
  parse_capturing("last");
  const std::string text = "f(" + std::string(1021, 'a') + ")";
  CapturedParse parsed = parse_capturing(text);
  EXPECT_EQ(parsed.tree, nullptr);
  EXPECT_EQ(parsed.out, "# Error : parse error near last\nPARSE ERROR in StringToMacroExpression (" + text + ",0)\n");
}

TEST(CallGrammar, StacksGrowBeyondTheirFirst200Entries) {
  CapturedParse parsed = parse_capturing(nested_calls(255));
  ASSERT_NE(parsed.tree, nullptr) << parsed.out;
  const Expression* innermost = parsed.tree.get();
  int depth = 0;
  while (!innermost->children.empty()) {
    innermost = innermost->children.front().get();
    ++depth;
  }
  EXPECT_EQ(depth, 255);
  EXPECT_EQ(innermost->name, "x");
}

// Within the input limit no text comes near the stack limit: the parser is
// driven directly with a deeper text.
TEST(CallGrammar, StacksStopAt10000Entries) {
  parse_result.reset();
  macro_set_input(nested_calls(4990).c_str());
  EXPECT_EQ(macro_parse(), 0);
  EXPECT_NE(parse_result, nullptr);
  parse_result.reset();

  macro_set_input(nested_calls(5000).c_str());
  {
    CapturedOutput output;
    EXPECT_EQ(macro_parse(), 2);
    EXPECT_EQ(output.out(), "# Error : parser stack overflow near f\n");
  }
  EXPECT_EQ(parse_result, nullptr);

  // Pending arguments and lists of a failed parse are released.
  std::string arguments;
  for (int i = 0; i < 4000; ++i) arguments += "f(a,g(b),";
  macro_set_input(arguments.c_str());
  EXPECT_EQ(quietly([] { return macro_parse(); }), 2);
}

// A random call of the language, up to depth levels of nesting.
std::string random_call(std::mt19937& random, int depth) {
  static const char* const words[] = {"a", "Sheet1!A1+2", "x y", "'q,(r)'", "a\\,b", "\xE9"};
  const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  std::string text = words[pick(std::size(words))];
  if (depth == 0 || pick(3) == 0) return text;
  text += "(";
  for (int n = pick(4); n > 0; --n) text += random_call(random, depth - 1) + (n > 1 ? (pick(2) ? "," : ",\t") : "");
  return text + (text.back() != '(' && pick(4) == 0 ? ",)" : ")");
}

// The characters that a random change puts into a text.
constexpr std::string_view mutation_noise = "(),\t \"'\\a";

// Calls of the language, half of them changed at one character: each either
// parses or fails with its two lines, and nothing leaks or reads outside the
// input (the sanitizer and valgrind runs watch).
TEST(CallGrammar, ArbitraryTextsParseOrFailCleanly) {
  std::mt19937 random(20261221);
  int failures = 0;
  CapturedOutput output;
  for (int i = 0; i < 20000; ++i) {
    std::string text = random_call(random, 5);
    if (text.size() >= max_parsed_text_length) continue;
    const bool changed = i % 2 == 1;
    if (changed) mutate_one_character(random, text, mutation_noise);
    if (!StringToMacroExpression(text.c_str())) {
      EXPECT_TRUE(changed) << text;
      ++failures;
    }
  }
  const std::string out = output.out();
  const std::regex failure(
      R"(# Error : parse error near [^\n]*\nPARSE ERROR in StringToMacroExpression \([^\n]*,[0-9a-f]+\)\n)");
  const auto failure_count =
      std::distance(std::sregex_iterator(out.begin(), out.end(), failure), std::sregex_iterator());
  EXPECT_EQ(failure_count, failures);
  EXPECT_GT(failures, 1000);
}

}  // namespace
