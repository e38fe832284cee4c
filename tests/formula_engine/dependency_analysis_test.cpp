// Dependency analysis and listing: the edge cases, through the exports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formula_engine/analysis/dependency_analysis.h"
#include "formula_engine/engine_state.h"
#include "formula_engine/result_string.h"
#include "formula_engine/table/formula_table.h"
#include "tessary.h"
#include "tests/formula_engine/table_fixture.h"
#include "tests/formula_engine/tree_dump.h"
#include "tests/support/captured_output.h"

namespace {

class DependencyAnalysis : public EmptyTables {
 protected:
  static void add(const char* definition, const char* body, const char* scope = "Book1") {
    ASSERT_EQ(KSTR_AddFormula(scope, definition, body), 0) << definition;
  }
  static void item(const char* pattern, const char* fixed, const char* first, const char* last) {
    ASSERT_EQ(KSTR_AddRangeItem(pattern, fixed, first, last), 1);
  }
  // The dumps of a formula's list, front first.
  static std::vector<std::string> list_of(const char* head, const char* scope = "Book1") {
    std::vector<std::string> dumps;
    for (const Dependency& dependency : find_formula(scope, head)->dependencies)
      dumps.push_back(dump(dependency.expression));
    return dumps;
  }
  static std::string analyse() {
    CapturedOutput output;
    EXPECT_EQ(KSTR_DoDependencyAnalysis(), 1);
    return output.out();
  }
  // The answer of KSTR_GetDependencies: its text, or its result when that is not a length.
  static std::string listing(const char* call, const char* scope = "Book1") {
    char buffer[1024];
    std::memset(buffer, '?', sizeof buffer);
    const int32_t result = KSTR_GetDependencies(scope, call, buffer);
    if (result < 0) return "result " + std::to_string(result);
    EXPECT_EQ(std::strlen(buffer), static_cast<std::size_t>(result));
    return buffer;
  }
};

TEST_F(DependencyAnalysis, StoredSpanCoversLaterCellButNotTheOtherWayRound) {
  add("r", nullptr);
  add("f", "SUM(#r)+r");
  add("g", "r+SUM(#r)");
  analyse();
  EXPECT_EQ(list_of("f"), std::vector<std::string>{"#r"});
  EXPECT_EQ(list_of("g"), (std::vector<std::string>{"#r", "r"}));
  item("r", "B", "2", "10");
  EXPECT_EQ(listing("f"), "B2:B10;");
  EXPECT_EQ(listing("g"), "B2:B10;B;");
}

TEST_F(DependencyAnalysis, CoverageRule) {
  struct Case {
    const char* body;
    std::vector<std::string> list;
  };
  // r and s(p) are leaves; each body's list, front first.
  const std::vector<Case> cases = {
      {"#r+#r", {"#r"}},                        // an identical reference is stored once
      {"#R+#r", {"#R"}},                        // identity ignores letter case
      {"r(1)+r", {"r", "r{p}(1)"}},             // a stored r(1) does not cover r
      {"r+r(1)+r(2)", {"r"}},                   // a stored r covers r(1)
      {"#r(1)+r(2)", {"r{p}(2)", "#r{p}(1)"}},  // the children of a stored span are compared too
      {"#r(1)+r(1)+#r(1)", {"#r{p}(1)"}},       // ... and r(1) equal
      {"s(1)+s(2)+s(1)", {"s{p}(2)", "s{p}(1)"}},
      {"s(r(1))+s(r)", {"s{p}(r)", "s{p}(r{p}(1))"}},
  };
  for (const Case& c : cases) {
    formula_list.clear();
    add("r", nullptr);
    add("s(p)", nullptr);
    add("f", c.body);
    analyse();
    EXPECT_EQ(list_of("f"), c.list) << c.body;
  }
}

TEST_F(DependencyAnalysis, InlinedBodyKeepsItsOwnParametersAndLeafArgumentsReplaceLeafParameters) {
  add("s(p)", nullptr);
  add("f(x)", "s(x)*2");
  add("g", "f(5)");
  add("h", "s(p+1)");  // the leaf's parameter p in the node is replaced by the node's own argument
  EXPECT_EQ(analyse(), "");
  EXPECT_EQ(list_of("f"), std::vector<std::string>{"s{p}(x{x})"});
  EXPECT_EQ(list_of("g"), std::vector<std::string>{"s{p}(x{x})"});
  EXPECT_EQ(list_of("h"), std::vector<std::string>{"s{p}(+{o}(+{o}(p,1),1))"});
  item("s(7)", "C", "1", "3");
  item("s(x)", "D", "1", "3");
  EXPECT_EQ(listing("f(7)"), "C;");
  EXPECT_EQ(listing("g"), "D;");
  EXPECT_EQ(listing("f(9)"), "ERROR");
}

TEST_F(DependencyAnalysis, ParameterReferencesPrintTheirLineOnEveryAnalysis) {
  add("f(x, y)", "x*y+x");
  const std::string lines =
      "find_dependency ?????????? not included x\n"
      "find_dependency ?????????? not included y\n"
      "find_dependency ?????????? not included x\n";
  EXPECT_EQ(analyse(), lines);
  EXPECT_TRUE(list_of("f").empty());
  EXPECT_EQ(analyse(), lines);
}

TEST_F(DependencyAnalysis, FilledListsAreNotAnalysedAgain) {
  add("r", nullptr);
  add("f", "r");
  analyse();
  KSTR_DeleteFormula("Book1", "r");
  add("q", nullptr);
  add("g", "q");
  analyse();
  EXPECT_EQ(list_of("f"), std::vector<std::string>{"r"});
  EXPECT_EQ(list_of("g"), std::vector<std::string>{"q"});
}

TEST_F(DependencyAnalysis, LeavesAndInlinedFormulas) {
  add("r", nullptr);
  add("e", "");                      // empty body: a leaf
  add("k(v)", "v+r", "Book1_GEN_");  // generated: a leaf, its body is not walked
  add("m", "r(1)");                  // an ordinary body: inlined
  add("self", "self+r");             // a formula inlined into itself adds nothing more
  add("f", "e+k(2)+m+self+nothing(r)");
  analyse();
  EXPECT_EQ(list_of("f"), (std::vector<std::string>{"r", "r{p}(1)", "k{p}(2)", "e"}));
  EXPECT_EQ(list_of("k"), std::vector<std::string>{"r"});
  for (const Formula& formula : formula_list) EXPECT_EQ(formula.flags & FORMULA_EXPANDING, 0) << formula.head.view();
}

TEST_F(DependencyAnalysis, OtherScopesAreNotLookedUp) {
  add("r", nullptr, "Book2");
  add("r", nullptr, "BOOK1");
  add("f", "r", "book1");
  analyse();
  ASSERT_EQ(list_of("f", "Book1").size(), 1u);
  EXPECT_EQ(find_formula("Book1", "f")->dependencies.front().formula, find_formula("book1", "r"));
}

TEST_F(DependencyAnalysis, ListingAnswers) {
  add("r", nullptr);
  add("none", "1+2");
  add("f(x)", "r+#r(x)");
  analyse();
  EXPECT_EQ(listing("none"), "");
  EXPECT_EQ(listing("nothing(1)"), "");
  EXPECT_EQ(listing("f(1)"), "ERROR");  // no range items at all
  item("r", "A", "1", "4");
  EXPECT_EQ(listing("f(1)"), "A1:A4;A;");
  EXPECT_EQ(listing("F (1)"), "A1:A4;A;");
  EXPECT_EQ(listing("f(1)", "BOOK1"), "A1:A4;A;");
  EXPECT_EQ(listing("f(1)", "Book2"), "");
  EXPECT_EQ(quietly([] { return listing("f(1"); }), "A1:A4;A;");  // a call that does not parse
  char buffer[1024];
  EXPECT_EQ(KSTR_GetDependencies(nullptr, "f", buffer), -1);
  EXPECT_EQ(KSTR_GetDependencies("Book1", nullptr, buffer), -1);
  EXPECT_EQ(exception_code([] { get_dependencies("Book1", nullptr, range_item_list); }), ERR_NULL_ARGUMENT);
  try {
    get_dependencies(nullptr, "f", range_item_list);
  } catch (const Exception& e) {
    EXPECT_NE(std::strstr(e.text, "df_analysis"), nullptr) << e.text;
  }
}

TEST_F(DependencyAnalysis, ParametersOfTheListedFormulaTakeTheCallsArguments) {
  add("r", nullptr);
  add("s(p)", nullptr);
  add("f(x, y)", "s(x)+s(y)+r(x, y)");
  analyse();
  item("s(B)", "C", "1", "9");
  item("s(y)", "D", "1", "9");
  item("r(A1,y)", "E", "1", "9");
  // f(A1) binds x only: y stays as written.
  EXPECT_EQ(listing("f(A1)"), "ERROR");
  EXPECT_EQ(listing("f(B, y)"), "ERROR");
  item("s(A1)", "F", "1", "9");
  EXPECT_EQ(listing("f(A1)"), "E;D;F;");
  item("r(B,y)", "G", "1", "9");
  EXPECT_EQ(listing("f(B, y)"), "G;D;C;");
  EXPECT_EQ(quietly([] { return listing("f(B, y"); }), "ERROR");  // unparsed: s(x) stays s(x)
}

TEST_F(DependencyAnalysis, RangeItemMatching) {
  add("r", nullptr);
  add("cell", "r");
  add("span", "#r");
  add("call", "r(1)");
  analyse();
  item("r(1)", "B", "2", "3");
  EXPECT_EQ(listing("span"), "B2:B3;");  // a span matches on the name alone
  EXPECT_EQ(listing("cell"), "ERROR");   // a cell reference needs the same arguments
  EXPECT_EQ(listing("call"), "B;");
  item("R", "7", "C", "D");
  EXPECT_EQ(listing("span"), "C7:D7;");  // the newer item wins
  EXPECT_EQ(listing("cell"), "7;");
  item("r", "", "E", "F");
  EXPECT_EQ(listing("span"), "E:F;");  // an empty fixed text holds a row number
  item("r", "\xC4", "E", "F");
  EXPECT_EQ(listing("span"), "E\xC4:F\xC4;");  // bytes from 0x80 are no letters
}

TEST_F(DependencyAnalysis, ReferenceTextAtAPosition) {
  item("r", "B", "2", "10");
  item("w", "5", "A", "D");
  const struct {
    const char* reference;
    const char* position;
    const char* text;
  } cases[] = {
      {"#r", "7", "B2:B10"},
      {"r", "7", "B7"},
      {"r", nullptr, "B"},
      {"#w", "E", "A5:D5"},
      {"w", "E", "E5"},
      {"w", "", "5"},
      {"#W(1)", "", "A5:D5"},
      // The item's kind, not the position, decides which text comes first.
      {"r", "E", "BE"},
      {"w", "7", "75"},
  };
  for (const auto& c : cases) {
    const ExpressionPtr reference = call_tree(c.reference);
    EXPECT_EQ(range_reference_text(*reference, range_item_list, c.position).value_or("none"), c.text) << c.reference;
  }
  EXPECT_FALSE(range_reference_text(*call_tree("w(1)"), range_item_list, "E"));
  EXPECT_FALSE(range_reference_text(*call_tree("##r"), range_item_list, "E"));
}

TEST_F(DependencyAnalysis, AnswerOver1023CharactersIsRefused) {
  add("r", nullptr);
  std::string body = "#r(0)";
  for (int i = 1; i < 100; ++i) body += "+#r(" + std::to_string(i) + ")";
  add("f", body.c_str());
  analyse();
  ASSERT_EQ(list_of("f").size(), 100u);
  item("r", "ABCDEFGH", "1", "2");
  char buffer[1024];
  std::memset(buffer, '?', sizeof buffer);
  EXPECT_EQ(KSTR_GetDependencies("Book1", "f", buffer), -2);  // 100 times "ABCDEFGH1:ABCDEFGH2;"
  EXPECT_EQ(buffer[0], '?');
  EXPECT_EQ(result_string.size(), 2000u);
}

TEST_F(DependencyAnalysis, DumpOfAllLists) {
  add("r", nullptr);
  add("f", "r(1)+#r");
  analyse();
  CapturedOutput output;
  print_dependencies();
  EXPECT_EQ(output.out(),
            "\nSymbol : f & dependencies : #r r (1 )"
            "\nSymbol : r & dependencies : \n");
}

}  // namespace
