// Resolution of calls into worksheet formulas: the worked examples, the
// generated callers, the this-book words, the range references, the
// failures, and the cycle guard and the bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula_engine/resolution/resolve_formula.h"
#include "formula_engine/result_string.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/table/range_items.h"
#include "tests/formula_engine/table_fixture.h"
#include "tests/formula_engine/thread_stack.h"
#include "tests/support/captured_output.h"

namespace {

class Resolve : public EmptyTables {
 protected:
  static void formula(const char* scope, const char* definition, const char* body) {
    ASSERT_EQ(add_formula(scope, definition, body), 0) << definition;
  }
  static void item(const char* pattern, const char* fixed, const char* first, const char* last) {
    const std::size_t before = range_item_list.size();
    add_range_item(pattern, fixed, first, last);
    ASSERT_EQ(range_item_list.size(), before + 1) << pattern;
  }
  static std::string resolve(const char* scope, const char* call, const char* position = "7") {
    return resolve_formula(scope, call, position, range_item_list);
  }
  // The failure that refused the resolution, or nothing when it answered.
  static std::string refusal(const char* scope, const char* call) {
    try {
      return "answered " + resolve(scope, call);
    } catch (const ResolutionRefused& refused) {
      switch (refused.failure) {
        case ResolutionFailure::call_does_not_parse:
          return "call_does_not_parse";
        case ResolutionFailure::self_reaching_formula:
          return "self_reaching_formula";
        case ResolutionFailure::too_many_inlinings:
          return "too_many_inlinings";
        case ResolutionFailure::tree_too_large:
          return "tree_too_large";
        case ResolutionFailure::tree_too_deep:
          return "tree_too_deep";
        case ResolutionFailure::too_much_work:
          return "too_much_work";
      }
    }
    return "?";
  }

  // The formulas and the range item of the worked example.
  static void example() {
    formula("Book1", "Margin(x)", "x*2+Sales");
    formula("Book1", "Total(y)", "y+1");
    item("Sales", "B", "3", "9");
  }
};

struct Case {
  const char* scope;
  const char* call;
  const char* position;
  const char* expected;
};

void expect_resolutions(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(resolve_formula(c.scope, c.call, c.position, range_item_list), c.expected)
        << c.scope << " " << c.call << " at " << c.position;
  }
}

TEST_F(Resolve, WorkedExamples) {
  example();
  formula("Book2", "Margin(x)", "x*2+#Sales");
  formula("Book3", "Margin(x)", "Total(x)*2");
  formula("Book3", "Total(y)", "y+1");
  formula("Book1", "Source", "[thisbook]Sheet1!A1");
  formula("Book1", "Top(x)", "Total(x)");
  formula("Book1", "Ext", nullptr);
  expect_resolutions({
      {"Book1", "Margin(A1)", "7", "A1*2+B7"},
      {"Book2", "Margin(A1)", "7", "A1*2+B3:B9"},
      {"Book3", "Margin(A1)", "7", "(A1+1)*2"},
      {"Book1", "Source", "7", "[Book1]Sheet1!A1"},
      // An inlined body keeps its parentheses everywhere but at the root.
      {"Book1", "SUM(Margin(A1))", "7", "SUM((A1*2+B7))"},
      // The top is a call of a formula whose body calls another one.
      {"Book1", "Top(A1)", "7", "(A1+1)"},
      {"Book1", "Total(A1)", "7", "A1+1"},
      // A formula without a body at the top: printed after the first step.
      {"Book1", "Ext(Sales)", "7", "Ext(Sales)"},
      {"Book1", "Ext(Margin(A1))", "7", "Ext((A1*2+Sales))"},
      // Scopes, heads and patterns compare ignoring A-Z case.
      {"BOOK1", "margin(A1)", "12", "A1*2+B12"},
  });
}

TEST_F(Resolve, CallsThatReachNoFormulaArePrintedBack) {
  example();
  formula("Book1", "Rate", "0.5*Sales");
  expect_resolutions({
      {"Book1", "f(a,b)", "7", "f(a,b)"},
      // Blanks before a delimiter stay in the word: "Margin " is no head.
      {"Book1", "Margin (A1)", "7", "Margin (A1)"},
      {"Book1", "f( a , b )", "7", "f(a ,b )"},
      {"Book1", "f()", "7", "f()"},
      {"Book1", "f(a,)", "7", "f(a,)"},
      {"Book1", "f(a\\,b)", "7", "f(a,b)"},
      {"Book1", "f(\"x, y\",Sheet1!A1+2)", "7", "f(\"x, y\",Sheet1!A1+2)"},
      // A plain name that is the head of a formula without parameters.
      {"Book1", "Rate", "7", "0.5*B7"},
      {"Book1", "SUM(Rate,Margin(Rate))", "7", "SUM((0.5*B7),((0.5*B7)*2+B7))"},
  });
}

TEST_F(Resolve, ArgumentsTakeThePlaceOfParameters) {
  item("Sales", "B", "3", "9");
  formula("Book1", "f(x, y)", "x+y");
  formula("Book1", "g(x)", "x(1)*2");
  formula("Book1", "Inc(x)", "x+1");
  formula("Book1", "Twice(x)", "x+x");
  expect_resolutions({
      // An argument that holds a parameter name is inserted unchanged.
      {"Book1", "f(y,1)", "7", "y+1"},
      // A parameter that the call leaves unbound stays as its name.
      {"Book1", "f(1)", "7", "1+y"},
      // A parameter used as a function name: the whole call is replaced.
      {"Book1", "g(Sales)", "7", "B7*2"},
      // Arguments keep their own origin: this inlines Inc twice.
      {"Book1", "Inc(Inc(a))", "7", "(a+1)+1"},
      {"Book1", "Twice(Twice(a))", "7", "(a+a)+(a+a)"},
  });
}

TEST_F(Resolve, RangeReferencesBecomeAddresses) {
  example();
  item("Cost", "5", "A", "D");
  item("Odd",
       "\xC4"
       "5",
       "A", "D");
  item("Region(North)", "E", "1", "4");
  item("Region(South)", "F", "1", "4");
  item("Margin", "M", "1", "2");
  formula("Book1", "Net(x)", "x-Margin");
  expect_resolutions({
      {"Book1", "SUM(#Sales,Sales)", "12", "SUM(B3:B9,B12)"},
      {"Book1", "SUM(#Cost,Cost)", "D", "SUM(A5:D5,D5)"},
      {"Book1", "SUM(#sales,COST)", "D", "SUM(B3:B9,D5)"},
      // An empty position gives the fixed text alone.
      {"Book1", "SUM(Sales,Cost)", "", "SUM(B,5)"},
      // The position, not the item, decides which text comes first.
      {"Book1", "SUM(Sales,Cost)", "D", "SUM(DB,D5)"},
      {"Book1", "SUM(Sales,Cost)", "12", "SUM(B12,512)"},
      // Only A-Z and a-z are letters: a position or a fixed text beginning
      // with a byte from 0x80 up is a row number.
      {"Book1", "SUM(Sales,#Odd)", "\xC4",
       "SUM(B\xC4,A\xC4"
       "5:D\xC4"
       "5)"},
      // A plain name matches a pattern whatever its arguments; a call only
      // the pattern with the same arguments.
      {"Book1", "SUM(Region(North),Region(south),Region)", "7", "SUM(E7,F7,F7)"},
      {"Book1", "SUM(Region(West),Region(North,x))", "7", "SUM(Region(West),Region(North,x))"},
      // Margin is a formula and a range item: the first step inlines it, a
      // pass replaces it.
      {"Book1", "Margin(A1)", "7", "A1*2+B7"},
      {"Book1", "Net(A1)", "7", "A1-M7"},
  });
}

TEST_F(Resolve, TheNewestRangeItemWins) {
  item("Sales", "B", "3", "9");
  item("Sales", "C", "1", "2");
  EXPECT_EQ(resolve("Book1", "SUM(Sales,#Sales)"), "SUM(C7,C1:C2)");
}

// Each body inlined as an argument: an operator at its top keeps the
// parentheses of the inlined body, any other top is written without them.
TEST_F(Resolve, PrintingOfOperatorsAndReferences) {
  item("Sales", "B", "3", "9");
  const struct {
    const char* body;
    const char* expected;
  } cases[] = {
      {"(a+b)*c-d/e^f", "f(((a+b)*c-d/e^f))"},
      {"a&b<>c<=d>=e=f<g>h", "f((a&b<>c<=d>=e=f<g>h))"},
      {"-x+(+y)", "f((-x+(+y)))"},
      {"-x", "f((-x))"},
      {"x%*2", "f((x%*2))"},
      {"(a)+((b))", "f((a+b))"},
      // A parenthesised single name loses its parentheses; references are
      // never parenthesised.
      {"(a)", "f(a)"},
      {"(Sheet1!A1)+[Book9]Sheet2!B2", "f((Sheet1!A1+[Book9]Sheet2!B2))"},
      {"Sheet1!A1", "f(Sheet1!A1)"},
      {"SUM(a,f(),\"q\")", "f(SUM(a,f(),\"q\"))"},
      {"#Sales+Sales", "f((B3:B9+B7))"},
      {"this+THISBOOK+ThisWorkbook+thisbooks+this1", "f((Book1+Book1+Book1+thisbooks+this1))"},
  };
  for (const auto& c : cases) {
    formula_list.clear();
    formula("Book1", "Body", c.body);
    EXPECT_EQ(resolve("Book1", "f(Body)"), c.expected) << c.body;
  }
}

TEST_F(Resolve, ThisBookWordsTakeTheCallersScope) {
  formula("Book1", "Where(x)", "[thisworkbook]x!A1&This");
  item("Sales", "B", "3", "9");
  expect_resolutions({
      {"Book1", "f(this,thisbook,x)", "7", "f(Book1,Book1,x)"},
      {"bOOK1", "Where(Sheet1)", "7", "[bOOK1]Sheet1!A1&bOOK1"},
      // A generated caller: the stem, in the caller's letter case.
      {"BoOk1_Gen_", "Where(Sheet1)", "7", "[BoOk1]Sheet1!A1&BoOk1"},
  });
}

TEST_F(Resolve, GeneratedCallersAndGeneratedFormulas) {
  item("Sales", "B", "3", "9");
  formula("Book1_GEN_", "Gen(x)", "x*3");
  formula("Book1", "Wrap(x)", "Gen(x)+1");
  formula("_GEN_", "f(x)", "x-1");
  expect_resolutions({
      // An ordinary caller's call of a generated formula comes back as given,
      // also when it would not parse.
      {"Book1", "Gen( A1 )", "7", "Gen( A1 )"},
      {"Book1", "Gen(A1", "7", "Gen(A1"},
      {"Book1_GEN_", "Gen(A1)", "7", "A1*3"},
      {"book1_gen_", "Gen(A1)", "7", "A1*3"},
      // Only the formula that the call names is tested.
      {"Book1", "Wrap(A1)", "7", "(A1*3)+1"},
      {"Book1", "SUM(Gen(A1))", "7", "SUM((A1*3))"},
      // "_GEN_" alone is an ordinary scope of that name.
      {"_GEN_", "f(2)", "7", "2-1"},
      {"_gen_", "f(2)", "7", "2-1"},
  });
}

TEST_F(Resolve, ScopesOfUpTo251Characters) {
  item("Sales", "B", "3", "9");
  const std::string longest(251, 's');
  const std::string too_long(252, 's');
  const std::string longest_generated = std::string(246, 's') + "_GEN_";
  const std::string too_long_generated = std::string(247, 's') + "_GEN_";
  formula(longest.c_str(), "f", "this");
  formula(longest_generated.c_str(), "g", "this");
  EXPECT_EQ(resolve(longest.c_str(), "f"), longest);
  EXPECT_EQ(resolve(longest_generated.c_str(), "g"), std::string(246, 's'));
  EXPECT_EQ(exception_code([&] { resolve(too_long.c_str(), "f"); }), ERR_NAME_TOO_LONG);
  EXPECT_EQ(exception_code([&] { resolve(too_long_generated.c_str(), "g"); }), ERR_NAME_TOO_LONG);
}

TEST_F(Resolve, MissingArgumentsAndAnEmptyRangeItemList) {
  EXPECT_EQ(exception_code([] { resolve("Book1", "1"); }), ERR_NULL_ARGUMENT);
  item("Sales", "B", "3", "9");
  EXPECT_EQ(exception_code([] { resolve_formula(nullptr, "f", "7", range_item_list); }), ERR_NULL_ARGUMENT);
  EXPECT_EQ(exception_code([] { resolve_formula("Book1", nullptr, "7", range_item_list); }), ERR_NULL_ARGUMENT);
  EXPECT_EQ(exception_code([] { resolve_formula("Book1", "f", nullptr, range_item_list); }), ERR_NULL_ARGUMENT);
  try {
    resolve(nullptr, "f");
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string_view(e.text).substr(0, 46), "file: df_analysis/df_resolve.cpp  fn:   line: ") << e.text;
  }
}

TEST_F(Resolve, ACallThatDoesNotParseIsRefused) {
  item("Sales", "B", "3", "9");
  for (const char* call : {"", "(a)", "f(a)b", "f(,a)", "a\tb"}) {
    CapturedOutput output;
    EXPECT_EQ(refusal("Book1", call), "call_does_not_parse") << call;
    const std::string printed = output.out();
    EXPECT_NE(printed.find("PARSE ERROR in StringToMacroExpression ("), std::string::npos) << printed;
  }
  const std::string longest_call = "f(" + std::string(1020, 'a') + ")";
  EXPECT_EQ(resolve("Book1", longest_call.c_str()), longest_call);
  EXPECT_EQ(quietly([&] { return refusal("Book1", ("f(" + std::string(1021, 'a') + ")").c_str()); }),
            "call_does_not_parse");
}

TEST_F(Resolve, FormulasThatReachThemselvesAreRefused) {
  item("Sales", "B", "3", "9");
  formula("Book1", "Loop(x)", "Loop(x)+1");
  formula("Book1", "Ping(x)", "Pong(x)*2");
  formula("Book1", "Pong(x)", "SUM(x,Ping(x))");
  formula("Book1", "Same", "Same");
  formula("Book1", "Ext", "");
  formula("Book1", "Shadowed", "Shadowed+1");
  item("Shadowed", "S", "1", "2");
  EXPECT_EQ(refusal("Book1", "Loop(a)"), "self_reaching_formula");
  EXPECT_EQ(refusal("Book1", "SUM(Ping(a))"), "self_reaching_formula");
  EXPECT_EQ(refusal("Book1", "Same"), "self_reaching_formula");
  // Resolutions that end all the same: the top formula has no body, or the
  // inner reference is replaced as a range reference before it is reached.
  EXPECT_EQ(resolve("Book1", "Ext(Loop(a))"), "Ext((Loop(a)+1))");
  EXPECT_EQ(resolve("Book1", "Shadowed"), "S7+1");
}

// The plain nesting of doubling bodies, for comparison with the resolver.
std::string doubled(int levels, bool top = true) {
  if (levels == 0) return "a";
  const std::string inner = doubled(levels - 1, false);
  const std::string sum = inner + "+" + inner;
  return top ? sum : "(" + sum + ")";
}

std::string nested_call(const char* name, int levels, const std::string& innermost) {
  std::string call = innermost;
  for (int i = 0; i < levels; ++i) call = std::string(name) + "(" + call + ")";
  return call;
}

TEST_F(Resolve, DoublingBodiesResolveUntilTheTreeIsTooLarge) {
  item("Sales", "B", "3", "9");
  formula("Book1", "Twice(x)", "x+x");
  // Eight levels give the longest doubled text that fits an answer.
  EXPECT_EQ(doubled(8).size(), 1019u);
  for (int levels : {1, 2, 8}) {
    EXPECT_EQ(resolve("Book1", nested_call("Twice", levels, "a").c_str()), doubled(levels)) << levels;
  }
  std::string hundredfold = "x";
  for (int i = 1; i < 100; ++i) hundredfold += "+x";
  formula("Book1", "Hundredfold(x)", hundredfold.c_str());
  EXPECT_EQ(refusal("Book1", nested_call("Hundredfold", 3, "a").c_str()), "tree_too_large");
}

// Layers of formulas whose bodies call the layer below 200 times: few nodes,
// 200 to the power of the layers inlinings.
void layered_identities(int layers) {
  ASSERT_EQ(add_formula("Book1", "L0(x)", "x"), 0);
  for (int layer = 1; layer <= layers; ++layer) {
    const std::string below = "L" + std::to_string(layer - 1);
    const std::string definition = "L" + std::to_string(layer) + "(x)";
    ASSERT_EQ(add_formula("Book1", definition.c_str(), nested_call(below.c_str(), 200, "x").c_str()), 0);
  }
}

TEST_F(Resolve, WorkIsBounded) {
  item("Sales", "B", "3", "9");
  layered_identities(2);
  EXPECT_EQ(resolve("Book1", "L1(a)"), "a");
  EXPECT_EQ(refusal("Book1", "L2(a)"), "too_many_inlinings");
  // Many passes over a tree of some 8000 nodes: every pass walks it whole.
  std::string wide = "a";
  for (int i = 1; i < 500; ++i) wide += "+a";
  formula("Book1", "Wide", wide.c_str());
  formula("Book1", "Wider", "Wide+Wide+Wide+Wide");
  EXPECT_EQ(refusal("Book1", "SUM(Wider,Wider,L2(a))"), "too_much_work");
}

}  // namespace

// Four layers of formulas each put a thousand signs in front of their
// argument and hand it on, the last to Id, which copies the argument of
// 4000 levels into its place. Tail adds its own signs below: the tree then
// reaches 4001 + signs levels.
void deep_resolution(std::size_t tail_signs, std::string& text, std::string& refused) {
  const std::string signs(1000, '-');
  add_formula("Book1", "Id(x)", "x");
  add_formula("Book1", "A1(x)", ("Id(" + signs + "x)").c_str());
  add_formula("Book1", "A2(x)", ("A1(" + signs + "x)").c_str());
  add_formula("Book1", "A3(x)", ("A2(" + signs + "x)").c_str());
  add_formula("Book1", "A4(x)", ("A3(" + signs + "x)").c_str());
  add_formula("Book1", "Tail", (std::string(tail_signs, '-') + "z").c_str());
  add_range_item("Sales", "B", "3", "9");
  try {
    text = resolve_formula("Book1", "A4(Tail)", "7", range_item_list);
  } catch (const ResolutionRefused& refusal) {
    refused = refusal.failure == ResolutionFailure::tree_too_deep ? "tree_too_deep" : "other";
  }
}

namespace {

// Copying, matching, printing and freeing a tree as deep as the bound allow
// stay within the 1 MB stack of a Windows thread.
TEST_F(Resolve, TreesAsDeepAsTheBoundResolveOnAOneMegabyteStack) {
  const std::size_t deepest_tail = max_resolution_depth - 4001;
  std::string text;
  std::string refused;
  run_with_stack(test_thread_stack_size, [&] { deep_resolution(deepest_tail, text, refused); });
  EXPECT_EQ(refused, "");
  EXPECT_EQ(text, std::string(4000, '-') + "(" + std::string(deepest_tail, '-') + "z)");

  formula_list.clear();
  range_item_list.clear();
  text.clear();
  run_with_stack(test_thread_stack_size, [&] { deep_resolution(deepest_tail + 1, text, refused); });
  EXPECT_EQ(refused, "tree_too_deep");
}

}  // namespace
