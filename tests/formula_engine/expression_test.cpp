// Expression: the builders, matching, deep copy, destruction of deep trees
// and the debug printer.
#include "formula_engine/syntax/expression.h"

#include <gtest/gtest.h>

#include <string>

#include "formula_engine/syntax/parse.h"
#include "tests/formula_engine/tree_dump.h"
#include "tests/support/captured_output.h"

namespace {

// Parses with the macro grammar, whereas formula_tree uses the formula grammar, which turns a+b
// into operator nodes.
ExpressionPtr call_tree(const char* text) {
  ExpressionPtr tree = StringToMacroExpression(text);
  EXPECT_NE(tree, nullptr) << text;
  return tree;
}

ExpressionPtr formula_tree(const char* text) {
  ExpressionPtr tree = StringToExpression(text);
  EXPECT_NE(tree, nullptr) << text;
  return tree;
}

TEST(Expression, MatchesByNameIgnoringCaseAndOneLeadingHashOfTheReceiver) {
  struct MatchCase {
    const char* receiver;
    const char* other;
    bool answer;
  };
  // A receiver without arguments matches a call with any arguments, so f matches F(a, b) and f(g)
  // matches f(g(y)). Once the receiver has arguments, their number must agree and each pair must
  // match by the same rule. One # is dropped from the receiver and none from the other side: ##x
  // is compared as #x. Letter case is ignored for ASCII letters only, so the bytes C4 and E4
  // differ.
  const MatchCase cases[] = {
      {"#Sales", "sales", 1}, {"Sales", "#Sales", 0},    {"##x", "#x", 1},       {"f", "F(a, b)", 1},
      {"f(a)", "f", 0},       {"f(a, b)", "F(A, B)", 1}, {"f(a, b)", "f(a)", 0}, {"f(a)", "f(a, b)", 0},
      {"f(#a)", "f(A)", 1},   {"f(g(x))", "f(g(y))", 0}, {"f(g)", "f(g(y))", 1}, {"a[1]", "A[1]", 1},
      {"\xC4", "\xE4", 0},    {"f()", "f()", 1},         {"f()", "f(a)", 0},
  };
  for (const MatchCase& c : cases) {
    ExpressionPtr receiver = call_tree(c.receiver);
    ExpressionPtr other = call_tree(c.other);
    // The direction matters: #Sales matches sales, but Sales does not match #Sales.
    EXPECT_EQ(receiver->equals(other.get()), c.answer) << c.receiver << " against " << c.other;
  }
  EXPECT_FALSE(call_tree("a")->equals(nullptr));
}

TEST(Expression, FlagsPlayNoPartInMatching) {
  ExpressionPtr parenthesized = formula_tree("(a+b)");
  ExpressionPtr plain = formula_tree("a+b");
  EXPECT_TRUE(parenthesized->equals(plain.get()));
}

TEST(Expression, BuildersKeepSourceOrder) {
  EXPECT_EQ(new_expression(nullptr, EXPR_OPERATOR)->name, "");

  // The node is released because the list takes it over; a null list makes prepend_argument start
  // a new one.
  ArgumentList* list = prepend_argument(new_expression("last", 0).release(), nullptr);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ(prepend_argument(new_expression("first", 0).release(), list), list);

  ExpressionPtr call = new_expression("f", 0);
  EXPECT_EQ(set_expression_flags(call.get(), EXPR_PARENTHESIZED), EXPR_PARENTHESIZED);
  // Flags are added to those already set, and the answer is the union.
  EXPECT_EQ(set_expression_flags(call.get(), EXPR_PARAMETER), EXPR_PARENTHESIZED | EXPR_PARAMETER);
  EXPECT_EQ(attach_arguments(call.get(), list), call.get());
  // Attaching moves the arguments into the call but leaves the list object with the caller, who
  // deletes it; the dump below still finds both arguments.
  delete list;
  EXPECT_EQ(dump(call), "f{px}(first,last)");

  // A null list changes nothing: the earlier arguments stay.
  EXPECT_EQ(attach_arguments(call.get(), nullptr), call.get());
  EXPECT_EQ(dump(call), "f{px}(first,last)");
}

TEST(Expression, CopyIsDeepAndKeepsOrderAndFlags) {
  ExpressionPtr source = formula_tree("IF(A1>=0,f(),-b%)");
  // Marks the 0 of A1>=0, so that the copy has a flag to keep below the root.
  set_expression_flags(source->children[0]->children[1].get(), EXPR_PARAMETER);
  const std::string source_dump = "IF{p}(>={o}(A1,0{x}),f{p}(\"\"),%{o}(-{o}(\"\"{o},b)))";
  ASSERT_EQ(dump(source), source_dump);

  ExpressionPtr copy = copy_expression(source.get());
  EXPECT_EQ(dump(copy), source_dump);

  // Follows % to - to b and renames it. With the two edits after it, a name, a child list and a
  // flag word shared with the source would each show in the source's dump.
  copy->children[2]->children[0]->children[1]->name = "changed";
  copy->children[1]->children.clear();
  set_expression_flags(copy.get(), EXPR_OPERATOR);
  EXPECT_EQ(dump(source), source_dump);
}

// A parsed tree is one block, yet every edit that resolution makes works on
// it: a slot takes another tree, a node takes a new name, loses its
// children or gains one. Nothing leaks and nothing is released twice (the
// sanitizer and valgrind runs check that).
TEST(Expression, ParsedTreesTakeEveryEdit) {
  ExpressionPtr tree = formula_tree("SUM(A1:B2,-x,\"a long quoted text of many words\")");
  ExpressionPtr other = formula_tree("IF(y>0,y,0)");
  tree->children[0] = copy_expression(other.get());
  tree->children[1]->children[1]->name = "a name given after the parse, longer than any word of it";
  tree->children[2]->children.push_back(copy_expression(other->children[0].get()));
  tree->children[2]->children.push_back(new_expression("z", 0));
  // Must come after the copies taken from this tree above, which no longer depend on it.
  other->children.clear();
  other->children.push_back(copy_expression(tree->children[2].get()));
  // Leaves an empty slot rather than removing it: the dump shows <null>, and the copy below has to
  // carry it too.
  tree->children[2].reset();
  EXPECT_EQ(
      dump(tree),
      "SUM{p}(IF{p}(>{o}(y,0),y,0),-{o}(\"\"{o},\"a name given after the parse, longer than any word of it\"),<null>)");
  EXPECT_EQ(dump(other), "IF{p}(\"\\\"a long quoted text of many words\\\"\"(>{o}(y,0),z))");
  ExpressionPtr copy = copy_expression(tree.get());
  // The source goes before the copy is read, so a copy that still pointed into the source's block
  // would be caught by the memory checkers.
  tree.reset();
  EXPECT_EQ(
      dump(copy),
      "SUM{p}(IF{p}(>{o}(y,0),y,0),-{o}(\"\"{o},\"a name given after the parse, longer than any word of it\"),<null>)");
}

// Resolution builds trees far deeper than the call stack would allow for a
// recursive destruction.
TEST(Expression, DestroysTreesOfAnyDepth) {
  ExpressionPtr root = new_expression("top", 0);
  Expression* bottom = root.get();
  // Each round hangs two nodes under the current one and goes down the first, giving a tree a
  // million levels deep with 2,000,001 nodes.
  for (int i = 0; i < 1000000; ++i) {
    bottom->children.push_back(new_expression("-", EXPR_OPERATOR));
    bottom->children.push_back(new_expression("", EXPR_OPERATOR));
    bottom = bottom->children.front().get();
  }
  root.reset();
  SUCCEED();
}

TEST(Expression, PrintsOperatorsInfixAndCallsWithTheirArguments) {
  ExpressionPtr tree = formula_tree("SUM(A1:B2,-x,y%)");
  CapturedOutput tree_output;
  EXPECT_EQ(tree->print(), 1);
  // A prefix sign has an empty name as its left operand, which prints as the blank parentheses
  // before the minus; % has one operand and prints behind it.
  EXPECT_EQ(tree_output.out(), "SUM (( A1 : B2  ), ( (   )- x  ), ( y %  ))");

  ExpressionPtr call = call_tree("f()");
  CapturedOutput call_output;
  call->print();
  EXPECT_EQ(call_output.out(), "f ( )");
}

}  // namespace
