// The printer of resolution against the formula grammar: a body printed
// back parses to the tree it was printed from, and a resolved formula, which
// the host enters into a cell, parses and prints back to the same text.
#include <gtest/gtest.h>

#include <string>

#include "formula_engine/engine_state.h"
#include "formula_engine/resolution/print_expression.h"
#include "formula_engine/resolution/resolve_formula.h"
#include "formula_engine/result_string.h"
#include "formula_engine/syntax/parse.h"
#include "tests/formula_engine/table_fixture.h"
#include "tests/formula_engine/tree_dump.h"

namespace {

// The text that resolution prints for tree, called from Book1.
std::string printed(const ExpressionPtr& tree) {
  result_string.clear();
  print_expression("Book1", tree.get());
  return result_string;
}

ExpressionPtr parsed(const std::string& text) {
  return quietly([&] { return StringToExpression(text.c_str()); });
}

struct PrintCase {
  const char* body;
  const char* text;  // what the printer writes for the body's tree
};

TEST(PrintRoundTrip, PrintedBodiesParseToTheSameTree) {
  const PrintCase cases[] = {
      // Infix operators with nothing between their tokens; the grammar's
      // precedence rebuilds the tree without parentheses.
      {"A1 + B1 * 2", "A1+B1*2"},
      {"a=b+c", "a=b+c"},
      {"a-b-c", "a-b-c"},
      {"a^b<c&d:e", "a^b<c&d:e"},
      {"a>=b", "a>=b"},
      {"a<=b", "a<=b"},
      {"a<>b", "a<>b"},
      // Prefix signs, and a postfix % over the whole left side.
      {"-a*b", "-a*b"},
      {"-a+b", "-a+b"},
      {"a*-b*c", "a*-b*c"},
      {"--a", "--a"},
      {"+a", "+a"},
      {"a+b%", "a+b%"},
      {"a%%+b", "a%%+b"},
      // Parentheses around an operator are kept; calls, with empty
      // arguments too.
      {"(a+b)*c", "(a+b)*c"},
      {"(a+b%)*c", "(a+b%)*c"},
      {"-(a+b)", "-(a+b)"},
      {"SUM(A1:B2, 3)", "SUM(A1:B2,3)"},
      {"f()", "f()"},
      {"f(a,)", "f(a,)"},
      {"f(g(x),h(),-y%)", "f(g(x),h(),-y%)"},
      {"(f(x))", "f(x)"},
      // The three reference forms.
      {"[Book2.xls]Sheet1!$A$1:$B$2", "[Book2.xls]Sheet1!$A$1:$B$2"},
      {"Sheet1!f(x)+a!b!c", "Sheet1!f(x)+a!b!c"},
      {"a!(b+c)", "a!(b+c)"},
      {"Excel|Book1!R1C1", "Excel|Book1!R1C1"},
      {"[b]a|c", "[b]a|c"},
      {"'My Sheet'!A1&\"a, b\"", "'My Sheet'!A1&\"a, b\""},
  };
  for (const PrintCase& c : cases) {
    const ExpressionPtr tree = parsed(c.body);
    ASSERT_NE(tree, nullptr) << c.body;
    EXPECT_EQ(printed(tree), c.text) << c.body;
    EXPECT_EQ(dump(parsed(printed(tree))), dump(tree)) << c.body;
  }
}

// Where the printed text is not the body's own text: a this-book word is
// printed as the calling workbook, and parentheses around a single word are
// dropped. The printed text is printed back unchanged.
TEST(PrintRoundTrip, ThisBookWordsAndParenthesizedWordsPrintAsTheyResolve) {
  const PrintCase cases[] = {
      {"thisbook", "Book1"},
      {"[ThisWorkbook]Sheet1!A1+this", "[Book1]Sheet1!A1+Book1"},
      {"f(this, thisbooks)", "f(Book1,thisbooks)"},
      {"(a)*2", "a*2"},
  };
  for (const PrintCase& c : cases) {
    const ExpressionPtr tree = parsed(c.body);
    ASSERT_NE(tree, nullptr) << c.body;
    EXPECT_EQ(printed(tree), c.text) << c.body;
    EXPECT_EQ(printed(parsed(c.text)), c.text) << c.body;
  }
}

// Resolved formulas are texts of the formula language: parsed and printed
// again they come back unchanged. A call's word such as Sheet1!A1+2 is one
// argument to the call grammar and several tokens to the formula grammar,
// so the texts are compared, not the trees.
class ResolvedRoundTrip : public EmptyTables {};

TEST_F(ResolvedRoundTrip, ResolvedFormulasPrintBackUnchanged) {
  ASSERT_EQ(add_formula("Book1", "Margin(x)", "x*2+Sales"), 0);
  ASSERT_EQ(add_formula("Book1", "Total(y)", "y+1"), 0);
  ASSERT_EQ(add_formula("Book1", "Top(x)", "-Total(x)%"), 0);
  ASSERT_EQ(add_formula("Book1", "Rate", "0.5*(Sales-Cost)"), 0);
  ASSERT_EQ(add_formula("Book1", "Source", "[thisbook]Sheet1!A1"), 0);
  ASSERT_EQ(add_formula("Book1", "Check(x)", "IF(x>=0,f(),g(a,))"), 0);
  add_range_item("Sales", "B", "3", "9");
  add_range_item("Cost", "5", "A", "D");
  const char* const calls[] = {
      "Margin(A1)", "SUM(Margin(#Sales),Total(this))", "Top(Margin(A1))",      "Rate", "SUM(Rate,Margin(Rate))",
      "Source",     "f(\"x, y\",Sheet1!A1+2)",         "Check(Margin(#Cost))",
  };
  for (const char* call : calls) {
    for (const char* position : {"7", "D"}) {
      const std::string resolved = resolve_formula("Book1", call, position, range_item_list);
      const ExpressionPtr tree = parsed(resolved);
      ASSERT_NE(tree, nullptr) << call << " -> " << resolved;
      EXPECT_EQ(printed(tree), resolved) << call;
    }
  }
}

}  // namespace
