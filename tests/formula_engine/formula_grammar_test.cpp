// The formula grammar and lexer: the trees of bodies, the texts that do not
// parse with their diagnostics, and the limits of the input and the stacks.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "formula_engine/engine_state.h"
#include "formula_engine/syntax/formula_grammar.h"
#include "formula_engine/syntax/formula_lexer.h"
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

// Parses text with its diagnostics captured; answers the tree (or null) and
// what went to standard output and standard error.
struct CapturedParse {
  ExpressionPtr tree;
  std::string out;
  std::string err;
};

CapturedParse parse_capturing(const std::string& text) {
  CapturedOutput output;
  CapturedParse result;
  result.tree = StringToExpression(text.c_str());
  result.out = output.out();
  result.err = output.err();
  return result;
}

std::string nested_parentheses(int depth, const std::string& inner) {
  return std::string(static_cast<size_t>(depth), '(') + inner + std::string(static_cast<size_t>(depth), ')');
}

TEST(FormulaGrammar, BuildsTheTreeOfEveryConstruct) {
  const TreeCase cases[] = {
      // Precedence: % loosest, then + -, * /, ^, comparisons, : & tightest.
      {"A1+B1*2", "+{o}(A1,*{o}(B1,2))"},
      {"a+b=c", "+{o}(a,={o}(b,c))"},
      {"a=b+c", "+{o}(={o}(a,b),c)"},
      {"a*b^c", "*{o}(a,^{o}(b,c))"},
      {"a^b<c", "^{o}(a,<{o}(b,c))"},
      {"a<b:c", "<{o}(a,:{o}(b,c))"},
      {"a/b-c", "-{o}(/{o}(a,b),c)"},
      {"A1>=0", ">={o}(A1,0)"},
      {"a<=b", "<={o}(a,b)"},
      {"a<>b", "<>{o}(a,b)"},
      {"a>b", ">{o}(a,b)"},
      // Every infix operator groups from the left.
      {"a-b-c", "-{o}(-{o}(a,b),c)"},
      {"a^b^c", "^{o}(^{o}(a,b),c)"},
      {"a<b<c", "<{o}(<{o}(a,b),c)"},
      {"a&b:c", ":{o}(&{o}(a,b),c)"},
      {"a/b*c", "*{o}(/{o}(a,b),c)"},
      // A prefix sign reaches over * and everything tighter, not over + -.
      {"-a*b", "-{o}(\"\"{o},*{o}(a,b))"},
      {"-a=b", "-{o}(\"\"{o},={o}(a,b))"},
      {"-a+b", "+{o}(-{o}(\"\"{o},a),b)"},
      {"+a", "+{o}(\"\"{o},a)"},
      {"a*-b*c", "*{o}(a,-{o}(\"\"{o},*{o}(b,c)))"},
      {"--a", "-{o}(\"\"{o},-{o}(\"\"{o},a))"},
      // A postfix % takes everything back to the start of its text,
      // argument or parenthesis.
      {"2*3%", "%{o}(*{o}(2,3))"},
      {"a+b%", "%{o}(+{o}(a,b))"},
      {"-a%", "%{o}(-{o}(\"\"{o},a))"},
      {"a%%", "%{o}(%{o}(a))"},
      {"a%+b", "+{o}(%{o}(a),b)"},
      {"f(a+b%,c)", "f{p}(%{o}(+{o}(a,b)),c)"},
      {"(a+b%)*c", "*{o}(%{op}(+{o}(a,b)),c)"},
      // Calls and parentheses.
      {"SUM(A1:B2,3)", "SUM{p}(:{o}(A1,B2),3)"},
      {"IF(A1>=0,B1,-A1)", "IF{p}(>={o}(A1,0),B1,-{o}(\"\"{o},A1))"},
      {"f()", "f{p}(\"\")"},
      {"f(a,)", "f{p}(a,\"\")"},
      {"f(g(x),h())", "f{p}(g{p}(x),h{p}(\"\"))"},
      {"(a)", "a{p}"},
      {"((a))", "a{p}"},
      {"(f(x))", "f{p}(x)"},
      {"(a+b)*c", "*{o}(+{op}(a,b),c)"},
      // The three reference forms bind tighter than every operator; their
      // right side is one operand and they nest to the right.
      {"[Book1.xls]Sheet1!$A$1:$B$2", ":{o}([]{o}(Book1.xls,!{o}(Sheet1,$A$1)),$B$2)"},
      {"Sheet1!f(x)", "!{o}(Sheet1,f{p}(x))"},
      {"a!b+c", "+{o}(!{o}(a,b),c)"},
      {"a!b%", "%{o}(!{o}(a,b))"},
      {"a!b!c", "!{o}(a,!{o}(b,c))"},
      {"a!(b+c)", "!{o}(a,+{op}(b,c))"},
      {"a!-b*c", "!{o}(a,-{o}(\"\"{o},*{o}(b,c)))"},
      {"Excel|Book1!R1C1", "|{o}(Excel,!{o}(Book1,R1C1))"},
      {"app|topic", "|{o}(app,topic)"},
      {"[b]a|c", "[]{o}(b,|{o}(a,c))"},
      // Words: blanks and tabs between tokens are skipped; a number with an
      // exponent sign is two words around "+".
      {" a +\tb ", "+{o}(a,b)"},
      {"1.5E+3", "+{o}(1.5E,3)"},
      {"$A$1#x_y.z", "$A$1#x_y.z"},
      {"a\\+b", "a+b"},
      {"\\(a", "\"(a\""},
      {"a\\", "a"},
      // Quoted words keep their quotes; a backslash takes the next character.
      {"'My Sheet'!A1", "!{o}(\"'My Sheet'\",A1)"},
      {"\"a,b\"", "\"\\\"a,b\\\"\""},
      {"\"a\\\"b\"", "\"\\\"a\\\"b\\\"\""},
      {"\"abc", "\"\\\"abc\\\"\""},
      {"'ab\\", "'ab"},
      {"'x\"y'", "\"'x\\\"y'\""},
      {"\"\xE9t\xE9\"", "\"\\\"\xE9t\xE9\\\"\""},
      {"f('a' & \"b\")", "f{p}(&{o}('a',\"\\\"b\\\"\"))"},
  };
  for (const TreeCase& c : cases) {
    CapturedParse parsed = parse_capturing(c.text);
    EXPECT_EQ(dump(parsed.tree), c.tree) << "text: " << c.text << "\n" << parsed.out << parsed.err;
  }
}

TEST(FormulaGrammar, RejectsTextsThatDoNotParse) {
  const char* const texts[] = {
      "",
      "   ",
      "=a",
      "a=",
      "a+",
      "*a",
      "%",
      "a b",
      "a\nb",
      "a\rb",
      "a< =b",
      "a> =b",
      "\"ab\"\"cd\"",  // a doubled quote ends one word and begins the next
      "f(,a)",
      "f(a,,b)",
      "f(a,,)",
      "f(a",
      "f(a))",
      "()",
      "(a",
      "a)",
      "f(x)!y",
      "(x)!y",
      "a[b]c",
      "[a]",
      "[f(x)]a",
      "a!",
      "a|",
      "!a",
      "\xE9t\xE9",
      "a@b",
      "a;b",
      "{a}",
      "a,b",
  };
  for (const char* text : texts) {
    CapturedParse parsed = parse_capturing(text);
    EXPECT_EQ(parsed.tree, nullptr) << "text: " << text << " gave " << dump(parsed.tree);
    EXPECT_EQ(parsed.out, "PARSE ERROR in StringToExpression (" + std::string(text) + ")\n");
    EXPECT_EQ(parsed.err.rfind("# Error : parse error near ", 0), 0u) << parsed.err;
    EXPECT_EQ(parse_result, nullptr);
  }
}

TEST(FormulaGrammar, ErrorLineNamesTheMostRecentWordOfEitherGrammar) {
  EXPECT_EQ(parse_capturing("f(x)+").err, "# Error : parse error near x\n");
  EXPECT_EQ(parse_capturing("a+ ;").err, "# Error : parse error near a\n");
  // An empty text lexes no word: the last word of the previous text stays.
  EXPECT_EQ(parse_capturing("").err, "# Error : parse error near a\n");

  EXPECT_NE(quietly([] { return StringToMacroExpression("Margin(cost)"); }), nullptr);
  EXPECT_EQ(parse_capturing("").err, "# Error : parse error near cost\n");
}

// The error line names the last word as the lexer took it (escapes
// resolved, quotes kept, a missing closing quote added), also when it came
// from the last text that parsed, of either grammar.
TEST(FormulaGrammar, ErrorLineNamesTheLastWordAsLexed) {
  const struct {
    const char* text;
    const char* word;
  } failing[] = {
      {"x ab", "ab"},           {"x a\\+b", "a+b"},
      {"x \\+b", "+b"},         {"x \\", ""},
      {"x ab\\", "ab"},         {"x 'My Sheet'", "'My Sheet'"},
      {"x 'it\\'s'", "'it's'"}, {"x \"a\\\\b\"", "\"a\\b\""},
      {"x 'abc", "'abc'"},      {"x 'abc\\", "'abc"},
  };
  for (const auto& c : failing) {
    EXPECT_EQ(parse_capturing(c.text).err, "# Error : parse error near " + std::string(c.word) + "\n") << c.text;
  }

  const struct {
    const char* text;
    const char* word;
  } parsing[] = {
      {"a\\+b", "a+b"},
      {"a+'b c'", "'b c'"},
      {"'x\\'y'*z", "z"},
      {"f(a\\(b)", "a(b"},
  };
  for (const auto& c : parsing) {
    EXPECT_NE(parse_capturing(c.text).tree, nullptr) << c.text;
    EXPECT_EQ(parse_capturing("").err, "# Error : parse error near " + std::string(c.word) + "\n") << c.text;
  }
  EXPECT_NE(quietly([] { return StringToMacroExpression("f(a b\\,c)"); }), nullptr);
  EXPECT_EQ(parse_capturing("").err, "# Error : parse error near a b,c\n");
}

TEST(FormulaGrammar, TextsUpToTheInputLimitParse) {
  const std::string word(1023, 'w');
  CapturedParse longest_word = parse_capturing(word);
  EXPECT_EQ(dump(longest_word.tree), word);

  const std::string quoted = "'" + std::string(1021, ' ') + "'";
  CapturedParse longest_quoted = parse_capturing(quoted);
  ASSERT_NE(longest_quoted.tree, nullptr);
  EXPECT_EQ(longest_quoted.tree->name, quoted);
}

// Names are copied in pieces by their length: every length keeps every
// character in its place.
TEST(FormulaGrammar, WordsOfEveryLengthKeepTheirText) {
  const std::string characters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (std::size_t length = 1; length <= 40; ++length) {
    const std::string word = characters.substr(0, length);
    CapturedParse parsed = parse_capturing(word + "+" + word.substr(length / 2));
    EXPECT_EQ(dump(parsed.tree), "+{o}(" + word + "," + word.substr(length / 2) + ")") << parsed.err;
  }
}

TEST(FormulaGrammar, RefusesATextOverTheInputLimitAsAParseError) {
  parse_capturing("last");
  const std::string text = std::string(1022, 'w') + "+b";
  CapturedParse parsed = parse_capturing(text);
  EXPECT_EQ(parsed.tree, nullptr);
  EXPECT_EQ(parsed.err, "# Error : parse error near last\n");
  EXPECT_EQ(parsed.out, "PARSE ERROR in StringToExpression (" + text + ")\n");
}

TEST(FormulaGrammar, StacksGrowBeyondTheirFirst200Entries) {
  CapturedParse parsed = parse_capturing(nested_parentheses(511, "a"));
  EXPECT_EQ(dump(parsed.tree), "a{p}") << parsed.err;
  parsed = parse_capturing(std::string(1022, '-') + "a");
  ASSERT_NE(parsed.tree, nullptr);
}

// A parse builds its tree in room of its own and moves it into the tree's
// block; a tree too large for that room is copied instead. Both give the
// same shape, and either tree is released whole (the sanitizer and valgrind
// runs watch).
TEST(FormulaGrammar, TreesOfEverySizeTakeTheSameShape) {
  for (int operands : {1, 2, 63, 64, 65, 66, 200, 300}) {
    std::string text = "a1";
    std::string tree = "a1";
    for (int i = 1; i < operands; ++i) {
      text += i % 2 ? "+'b'" : "-c";
      tree = (i % 2 ? "+{o}(" : "-{o}(") + tree + (i % 2 ? ",'b')" : ",c)");
    }
    EXPECT_EQ(dump(parse_capturing(text).tree), tree) << operands << " operands";
  }
  for (int arguments : {126, 127, 128, 255, 256, 300}) {
    std::string text = "f(";
    std::string tree = "f{p}(";
    for (int i = 0; i < arguments; ++i) {
      text += i ? ",x" : "x";
      tree += i ? ",x" : "x";
    }
    EXPECT_EQ(dump(parse_capturing(text + ")").tree), tree + ")") << arguments << " arguments";
  }
}

// Within the input limit no text comes near the stack limit: the parser is
// driven directly with a deeper text.
TEST(FormulaGrammar, StacksStopAt10000Entries) {
  parse_result.reset();
  formula_set_input(nested_parentheses(9990, "deep").c_str());
  EXPECT_EQ(formula_parse(), 0);
  EXPECT_EQ(dump(parse_result), "deep{p}");
  parse_result.reset();

  // The stacks fill up before the word is read: the line names the last
  // word of the previous text.
  formula_set_input(nested_parentheses(10000, "deeper").c_str());
  {
    CapturedOutput output;
    EXPECT_EQ(formula_parse(), 2);
    EXPECT_EQ(output.err(), "# Error : parser stack overflow near deep\n");
  }
  EXPECT_EQ(parse_result, nullptr);

  // A failure deep in operands releases every pending node and list.
  std::string operands;
  for (int i = 0; i < 6000; ++i) operands += "f(a,-";
  formula_set_input(operands.c_str());
  EXPECT_EQ(quietly([] { return formula_parse(); }), 2);
}

TEST(FormulaGrammar, FailureAfterTheStartRuleReturnsNoTree) {
  // f(x) is reduced to the whole formula before "!" is found behind it.
  CapturedParse parsed = parse_capturing("f(x)!y");
  EXPECT_EQ(parsed.tree, nullptr);
  EXPECT_EQ(parse_result, nullptr);
  EXPECT_EQ(parsed.err, "# Error : parse error near x\n");
}

// A random body of the language, up to depth levels of nesting.
std::string random_formula(std::mt19937& random, int depth) {
  static const char* const words[] = {"a", "B1", "$C$3", "1.5", "'My Sheet'", "\"t,x\"", "#N"};
  static const char* const infix[] = {"+", "-", "*", "/", "^", "=", "<", ">", ">=", "<=", "<>", ":", "&"};
  const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const std::string word = words[pick(std::size(words))];
  if (depth == 0) return word;
  switch (pick(8)) {
    case 0:
      return random_formula(random, depth - 1) + infix[pick(std::size(infix))] + random_formula(random, depth - 1);
    case 1:
      return (pick(2) ? "-" : "+") + random_formula(random, depth - 1);
    case 2:
      return random_formula(random, depth - 1) + "%";
    case 3:
      return "(" + random_formula(random, depth - 1) + ")";
    case 4: {
      std::string call = "f(";
      for (int n = pick(4); n > 0; --n) call += random_formula(random, depth - 1) + (n > 1 ? "," : "");
      return call + (call.size() > 2 && pick(4) == 0 ? ",)" : ")");
    }
    case 5:
      return "Sheet1!" + random_formula(random, depth - 1);
    case 6:
      return (pick(2) ? "[Book1]" : "app|") + random_formula(random, depth - 1);
    default:
      return word;
  }
}

// The words of a text by the lexer's rules, read one character at a time:
// a plain reading to compare the lexer's words against. Empty words are
// left out (the trees hold empty argument nodes as well).
std::vector<std::string> plain_words(const std::string& text) {
  const auto is_word_character = [](int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '\\' || c == '#' || c == '$';
  };
  std::size_t at = 0;
  const auto next = [&text, &at]() -> int { return at < text.size() ? static_cast<unsigned char>(text[at++]) : 0; };
  const auto peek = [&text, &at]() -> int { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0; };
  std::vector<std::string> words;
  while (at < text.size()) {
    const int first = next();
    std::string word;
    if (first == '"' || first == '\'') {
      word += static_cast<char>(first);
      bool closes = true;
      for (int c = next(); c != 0 && c != first; c = next()) {
        if (c == '\\' && (c = next()) == 0) {
          closes = false;
          break;
        }
        word += static_cast<char>(c);
      }
      if (closes) word += static_cast<char>(first);
    } else if (is_word_character(first)) {
      for (int c = first;; c = next()) {
        if (c == '\\' && (c = next()) == 0) break;
        word += static_cast<char>(c);
        if (peek() == 0 || !is_word_character(peek())) break;
      }
    }
    if (!word.empty()) words.push_back(word);
  }
  return words;
}

// The names of a tree's word nodes in source order: every node but the
// operators and the empty names.
void collect_words(const Expression* node, std::vector<std::string>& words) {
  if (!(node->flags & EXPR_OPERATOR) && !node->name.empty()) words.emplace_back(node->name.view());
  for (const ExpressionPtr& child : node->children) collect_words(child.get(), words);
}

// Random bodies of words with and without escapes and quotes: the tree holds
// the words of the plain reading, and a text that fails after them names
// its last one.
TEST(FormulaGrammar, WordsAreThoseOfAPlainReading) {
  static const char* const words[] = {"a",        "B1",      "\\$C\\$3", "1\\.5", "x\\ y", "\\\\", "'My Sheet'",
                                      "'it\\'s'", "\"t,x\"", "\"\\\"\"", "#N",    "a\\(b", "\\+",  "Long_Name.2"};
  static const char* const endings[] = {"", "'open", "\"open\\", "end\\"};
  static const char* const infix[] = {"+", "-", "*", "<>", "&", ":", "!"};
  std::mt19937 random(20261228);
  const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int i = 0; i < 2000; ++i) {
    std::string text = words[pick(std::size(words))];
    for (std::size_t n = pick(6); n > 0; --n)
      text += std::string(infix[pick(std::size(infix))]) + words[pick(std::size(words))];
    const std::string ending = endings[pick(std::size(endings))];
    if (!ending.empty()) text += "+" + ending;

    ExpressionPtr tree = StringToExpression(text.c_str());
    ASSERT_NE(tree, nullptr) << text;
    std::vector<std::string> lexed;
    collect_words(tree.get(), lexed);
    const std::vector<std::string> expected = plain_words(text);
    EXPECT_EQ(lexed, expected) << text;

    if (!ending.empty()) continue;
    EXPECT_EQ(parse_capturing(text + " @").err, "# Error : parse error near " + expected.back() + "\n") << text;
  }
}

// The characters that a random change puts into a text.
constexpr std::string_view mutation_noise =
    "(),!|[]%+-*/^<>=:&'\"\\ \t\n;@\xE9"
    "a1";

// Bodies of the language, half of them changed at one character: each
// either parses or fails with its two lines, and nothing leaks or reads
// outside the input (the sanitizer and valgrind runs watch).
TEST(FormulaGrammar, ArbitraryTextsParseOrFailCleanly) {
  std::mt19937 random(20261221);
  int failures = 0;
  std::string failure_lines;
  CapturedOutput output;
  for (int i = 0; i < 20000; ++i) {
    std::string text = random_formula(random, 4);
    if (text.size() >= max_parsed_text_length) continue;
    const bool changed = i % 2 == 1;
    if (changed) mutate_one_character(random, text, mutation_noise);
    ExpressionPtr tree = StringToExpression(text.c_str());
    if (!tree) {
      EXPECT_TRUE(changed) << text;
      ++failures;
      failure_lines += "PARSE ERROR in StringToExpression (" + text + ")\n";
    }
  }
  const std::string out = output.out();
  const std::string err = output.err();
  EXPECT_EQ(out, failure_lines);
  size_t error_lines = 0;
  for (size_t at = err.find("# Error : parse error near "); at != std::string::npos;
       at = err.find("# Error : parse error near ", at + 1)) {
    ++error_lines;
  }
  EXPECT_EQ(error_lines, static_cast<size_t>(failures));
  EXPECT_GT(failures, 1000);
}

}  // namespace
