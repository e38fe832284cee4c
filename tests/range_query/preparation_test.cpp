// Query text preparation: braces for operand parentheses, "#" before
// function names, "<>" for "!=", and the hand-over to the parser.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "range_query/query_preparation.h"
#include "range_query/query_state.h"
#include "tests/support/captured_output.h"

namespace {

// The passes as plainly written: every scan walks character by character,
// and "#" is inserted in place.
namespace plain {

// Checks the rewriting of query text against fixed examples and against a slow reference version
// of the same passes. The reference first turns operand parentheses around each comparison into
// braces, then puts "#" before names that touch a brace, and last replaces "!=". The order
// matters, because the second pass looks for braces made by the first. Random texts compare both
// versions, a deeply nested text bounds the running time, and the last test follows a prepared
// text into the parser.
bool alnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Only the text is lowered, so word must be given in lower case. A word that would run past the
// end does not match.
bool at(const std::string& s, size_t i, const std::string& word) {
  if (i + word.size() > s.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    char c = s[i + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[k]) return false;
  }
  return true;
}

// The spaces are part of the match: in "a>1 or(b<2)" the "or" is no connective, so it is treated
// like a function name and becomes "#or{b<2}".
bool connective(const std::string& s, size_t k) { return at(s, k, " or ") || at(s, k, " and "); }

std::string prepare(std::string s) {
  // Without "where", w stays at the end and the two passes that start at w + 5 do nothing; only
  // the "!=" pass still runs.
  size_t w = s.size();
  for (size_t i = 0; i < s.size(); ++i)
    if (at(s, i, "where")) {
      w = i;
      break;
    }
  for (size_t j = w + 5; j < s.size();) {
    if (s[j] != '<' && s[j] != '>' && s[j] != '=') {
      ++j;
      continue;
    }
    // Forward from the operator: parentheses opened here belong to the right operand. A ")" at
    // depth 0 closes a group around the whole comparison, so it stays and ends the scan, as in
    // "(b<3)".
    int depth = 0;
    for (size_t k = j; k < s.size(); ++k) {
      if (connective(s, k) || (s[k] == ')' && depth == 0)) break;
      if (s[k] == '(')
        s[k] = '{', ++depth;
      else if (s[k] == ')')
        s[k] = '}', --depth;
    }
    depth = 0;
    // The mirror image for the left operand. In "(a+1)>2" the ")" raises depth to 1 and the "("
    // brings it back to 0, giving "{a+1}>2".
    for (long k = static_cast<long>(j); k > static_cast<long>(w); --k) {
      if (connective(s, k) || (s[k] == '(' && depth == 0)) break;
      if (s[k] == ')')
        s[k] = '}', ++depth;
      else if (s[k] == '(')
        s[k] = '{', --depth;
    }
    // Passes a two-character operator such as "<=" in one step, so its "=" does not start a second
    // scan.
    j += 2;
  }
  for (size_t j = w + 5; j < s.size(); ++j) {
    if (s[j] != '{' || !alnum(s[j - 1])) continue;
    // Walks back over letters and digits to the start of the name. An underscore ends the run,
    // hence "my_#func{x}".
    for (long k = static_cast<long>(j) - 1; k >= static_cast<long>(w + 5); --k) {
      if (!alnum(s[k])) {
        s.insert(static_cast<size_t>(k) + 1, "#");
        // The insertion moved the brace one place to the right. Without this step the loop would
        // meet the same brace again and add "#" without end.
        ++j;
        break;
      }
    }
  }
  // Covers the whole text, the select list included. A lone "!" at the end has no partner and
  // stays.
  for (size_t j = 0; j + 1 < s.size();) {
    if (s[j] == '!' && s[j + 1] == '=') {
      s[j] = '<', s[j + 1] = '>';
      j += 2;
    } else {
      ++j;
    }
  }
  return s;
}

}  // namespace plain

struct PreparationCase {
  std::string written;
  std::string prepared;
};

TEST(QueryPreparation, RewritesTheConditionPart) {
  const std::string head = "select a from s where ";
  const std::vector<PreparationCase> cases = {
      {"max(a,b)>3", "#max{a,b}>3"},
      {"(a+1)>2 and (b<3)", "{a+1}>2 and (b<3)"},
      {"(a>1 or b<2) and c=3", "(a>1 or b<2) and c=3"},
      {"x>f(g(1))", "x>#f{#g{1}}"},
      {"sum(a) > 10 or b = 2", "#sum{a} > 10 or b = 2"},
      {"a!=b", "a<>b"},
      {"(a+1>2)", "(a+1>2)"},
      {"a>1 or(b<2)", "a>1 #or{b<2}"},
      {"a>1 OR (b<2) AND (c>3)", "a>1 OR (b<2) AND (c>3)"},
      {"my_func(x)>1", "my_#func{x}>1"},
      {"f{x}>1", "#f{x}>1"},
      {"!==", "<>="},
      {"(a<=(b)) or c<>(d)", "(a<={b}) or c<>{d}"},
  };
  for (const PreparationCase& c : cases)
    EXPECT_EQ(prepare_query_text(head + c.written), head + c.prepared) << c.written;
}

TEST(QueryPreparation, WhereAnywhereAndInAnyCase) {
  const std::vector<PreparationCase> cases = {
      {"select a!=b from s", "select a<>b from s"},
      {"SELECT a FROM s WHERE f(a)>1", "SELECT a FROM s WHERE #f{a}>1"},
      {"select a from s Where f(a)>1", "select a from s Where #f{a}>1"},
      // "where" inside a name counts: the marking starts after it.
      {"select nowhere(x)>1 from s where g(a)>1", "select nowhere{x}>1 from s where #g{a}>1"},
      // The run before "{" starts right at where + 5: no "#".
      {"select a from s wheref(a)>1", "select a from s wheref{a}>1"},
      {"", ""},
      {"!", "!"},
  };
  for (const PreparationCase& c : cases) EXPECT_EQ(prepare_query_text(c.written), c.prepared) << c.written;
}

// Random texts over the characters that the passes react to.
std::string random_query(std::mt19937& random, size_t length) {
  // Pieces such as " and" and "or " lack one space, so connectives arise both whole and only by
  // chance from neighbours.
  static const std::vector<std::string> pieces = {"(",     ")",    "(",   ")",     "<",  ">", "=", "!",
                                                  "{",     "}",    "a",   "B",     "1",  "_", " ", " or ",
                                                  " AND ", " and", "or ", "where", "f(", "x"};
  // Three texts in four get a regular head; the rest have a "where" only if the pieces supply one.
  std::string text = random() % 4 ? "select a from s where " : "";
  while (text.size() < length) text += pieces[random() % pieces.size()];
  return text;
}

TEST(QueryPreparation, SameTextAsThePlainPasses) {
  // A fixed seed makes a failing text come back on every run.
  std::mt19937 random(20261221);
  for (int i = 0; i < 20000; ++i) {
    const std::string text = random_query(random, 5 + random() % 60);
    ASSERT_EQ(prepare_query_text(text), plain::prepare(text)) << text;
  }
}

// Comparisons chained outside ever deeper groups make each backward scan of
// the plain passes walk back over all the groups before it: at this depth
// they take minutes (at a tenth of it, seconds).
TEST(QueryPreparation, NestedComparisonsTakeLinearTime) {
  const int depth = 100000;
  std::string text = "select a from s where " + std::string(depth, '(') + "a";
  for (int i = 0; i < depth; ++i) text += ">1)";
  const auto start = std::chrono::steady_clock::now();
  const std::string prepared = prepare_query_text(text);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Parentheses are replaced one for one, and no letter or digit stands before an opening one, so
  // no "#" lengthens the text.
  EXPECT_EQ(prepared.size(), text.size());
  EXPECT_LT(elapsed, std::chrono::seconds(60));

  // The head has 22 characters, so this keeps 300 of the opening parentheses and closes them
  // again. At this depth the plain passes are quick enough to confirm the text itself.
  const std::string small = text.substr(0, 22 + 300) + "a" + [] {
    std::string tail;
    for (int i = 0; i < 300; ++i) tail += ">1)";
    return tail;
  }();
  EXPECT_EQ(prepare_query_text(small), plain::prepare(small));
}

TEST(QueryPreparation, HandOverPrintsEmptiesTheBufferAndParses) {
  const std::string working_copy = "select a from s where a>1";
  char result[16] = "untouched";
  CapturedOutput output;
  parse_prepared_query(working_copy, result);
  EXPECT_EQ(output.out(), "\n INP is  select a from s where a>1 \n\nquery parsed successfully\n");
  // The buffer held "untouched", so parsing must have emptied it.
  EXPECT_EQ(result[0], '\0');
  EXPECT_EQ(rng_count, 1);
  EXPECT_EQ(cond_list[0], "~>~");
}

}  // namespace
