// Formula and ParameterList: heads and parameter names of definitions, the
// marking of parameters, argument binding and substitution, renaming.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula_engine/table/formula.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/table/parameter_list.h"
#include "tests/formula_engine/table_fixture.h"
#include "tests/formula_engine/tree_dump.h"

namespace {

using Names = std::vector<std::string>;

struct DefinitionCase {
  std::string definition;
  std::string head;
  std::string parameter_text;
  Names names;
};

TEST(FormulaDefinition, GivesHeadAndParameterNames) {
  std::string many = "many(";
  Names many_names;
  for (int i = 1; i <= 20; ++i) {
    many_names.push_back("p" + std::to_string(i));
    many += (i > 1 ? "," : "") + many_names.back();
  }
  many += ")";

  const DefinitionCase cases[] = {
      {"f", "f", "", {}},
      {"f ( a , b )", "f", "( a , b )", {"a", "b"}},
      {"f()", "f", "()", {}},
      {"f(  \t )", "f", "(  \t )", {}},
      {"f(a b)", "f", "(a b)", {"a", "b"}},
      {"f( a ,, b )", "f", "( a ,, b )", {"a", "b"}},
      {"f(a,b", "f", "(a,b", {"a", "b"}},
      {"f(a) b", "f", "(a) b", {"a", "b"}},
      {"f(a)(b)", "f", "(a)(b)", {"a", "(b"}},
      {"f\t \t(x)", "f", "(x)", {"x"}},
      {"f  ", "f  ", "", {}},  // no "(": the head keeps its trailing blanks
      {"  (x)", "", "(x)", {"x"}},
      {" #g (x)", " #g", "(x)", {"x"}},
      {"my f(x)", "my f", "(x)", {"x"}},
      {"fourteen chars", "fourteen chars", "", {}},
      {"a head of 15 ch\t(x)", "a head of 15 ch", "(x)", {"x"}},
      {"a long head of thirty-one chars", "a long head of thirty-one chars", "", {}},
      {many, "many", many.substr(4), many_names},  // more than 16 names: all kept
  };
  for (const DefinitionCase& c : cases) {
    const Formula formula("Book1", c.definition, nullptr);
    EXPECT_EQ(formula.head, c.head) << c.definition;
    EXPECT_EQ(formula.parameters().text(), c.parameter_text) << c.definition;
    EXPECT_EQ(Names(formula.parameters().names().begin(), formula.parameters().names().end()), c.names) << c.definition;
    EXPECT_EQ(formula.parameters().count(), static_cast<int32_t>(c.names.size())) << c.definition;
    EXPECT_EQ(formula.scope, "Book1");
    EXPECT_EQ(formula.flags, 0);
    EXPECT_TRUE(formula.dependencies.empty());
  }
}

TEST(FormulaDefinition, MarksParametersInTheBody) {
  // A parameter used as a function name marks the call node; letter case
  // does not count; other names stay unmarked.
  const Formula formula("Book1", "f(x, Y)", body_tree("x(1)+y*SUM(z,X)"));
  EXPECT_EQ(dump(formula.body), "+{o}(x{px}(1),*{o}(y{x},SUM{p}(z,X{x})))");

  ExpressionPtr untouched = body_tree("x+1");
  Formula::mark_parameters(untouched.get(), nullptr);
  Formula::mark_parameters(nullptr, &formula.parameters());
  EXPECT_EQ(dump(untouched), "+{o}(x,1)");
}

TEST(ParameterList, ContainsAndFindArgumentFollowTheBinding) {
  Formula formula("Book1", "f(a, B, c)", nullptr);
  const ExpressionPtr call = call_tree("f(1, g(2))");
  formula.bind_arguments(call->children);

  const ParameterList& params = formula.parameters();
  EXPECT_TRUE(params.contains("A"));
  EXPECT_FALSE(params.contains("d"));
  EXPECT_EQ(dump(params.find_argument("A")), "1");
  EXPECT_EQ(dump(params.find_argument("b")), "g{p}(2)");
  EXPECT_EQ(params.find_argument("c"), nullptr);  // bound with two arguments only
  EXPECT_EQ(params.find_argument("d"), nullptr);

  // Binding again replaces the arguments; the earlier call's trees are not touched.
  const ExpressionPtr shorter = call_tree("f(7)");
  formula.bind_arguments(shorter->children);
  EXPECT_EQ(dump(params.find_argument("a")), "7");
  EXPECT_EQ(params.find_argument("b"), nullptr);
  EXPECT_EQ(dump(call), "f{p}(1,g{p}(2))");
}

TEST(ParameterList, FirstMatchingNameDecidesThePosition) {
  Formula formula("Book1", "f(a, a, b)", nullptr);
  const ExpressionPtr call = call_tree("f(1, 2)");
  formula.bind_arguments(call->children);
  EXPECT_EQ(dump(formula.parameters().find_argument("a")), "1");
  EXPECT_EQ(formula.parameters().find_argument("b"), nullptr);
}

struct SubstitutionCase {
  const char* definition;
  const char* body;
  const char* call;
  const char* result;
};

TEST(SubstituteParameters, ReplacesBoundNamesByCopiesOfTheArguments) {
  const SubstitutionCase cases[] = {
      // The inserted argument is not searched again.
      {"f(x, y)", "x+y", "f(y, 1)", "+{o}(y,1)"},
      // A parameter used as a function name: the whole call node goes.
      {"f(x)", "x(1)+2", "f(g(3))", "+{o}(g{p}(3),2)"},
      // The root itself is replaced.
      {"f(x)", "x", "f(a(b))", "a{p}(b)"},
      // An unbound parameter stays as its name.
      {"f(x, y, z)", "x*z", "f(1, 2)", "*{o}(1,z{x})"},
      // Letter case does not count; "#x" is another name.
      {"f(X)", "SUM(x, #x)", "f(A1)", "SUM{p}(A1,#x)"},
      {"f", "x+1", "f(5)", "+{o}(x,1)"},
      // Arguments with empty and nested children, in several places.
      {"f(x, y)", "y(x, y)*x", "f(h(), k(y(x)))", "*{o}(k{p}(y{p}(x)),h{p}(\"\"))"},
      {"F2(x, y)", "y", "F2(x(x), x(1))", "x{p}(1)"},
  };
  for (const SubstitutionCase& c : cases) {
    Formula formula("Book1", c.definition, body_tree(c.body));
    const ExpressionPtr call = call_tree(c.call);
    formula.bind_arguments(call->children);
    ExpressionPtr copy = copy_expression(formula.body.get());
    const Expression* result = substitute_parameters(copy, formula.parameters());
    EXPECT_EQ(result, copy.get()) << c.body;
    EXPECT_EQ(dump(copy), c.result) << c.body << " with " << c.call;
    EXPECT_EQ(dump(call), dump(call_tree(c.call))) << "the call's arguments are copied, not moved";
    EXPECT_EQ(dump(copy_substituted(formula.body.get(), formula.parameters())), c.result) << "in one block: " << c.body;
    // The call itself with its own arguments bound, as a reference's copy
    // is made: an argument may stand in the place of itself.
    ExpressionPtr call_copy = copy_expression(call.get());
    substitute_parameters(call_copy, formula.parameters());
    EXPECT_EQ(dump(copy_substituted(call.get(), formula.parameters())), dump(call_copy)) << c.call;
  }
  ExpressionPtr none;
  EXPECT_EQ(substitute_parameters(none, ParameterList("(x)")), nullptr);
}

// An argument that stands in many places, with names short, long (past the
// one-byte length) and constant, empty children and nested calls: every
// place holds a copy of its own, equal to the plain substitution's.
TEST(CopySubstituted, AnArgumentInManyPlacesIsCopiedWholeInEachPlace) {
  const std::string long_name(300, 'n');
  const std::string call_text = "f(g(a, " + long_name + "(), -b, h(k(1), \"q\")), c)";
  for (const char* body : {"x+x*(x-y)+SUM(x, y, x)", "x(y, x)+x", "y+x(1)*x+x"}) {
    Formula formula("Book1", "f(x, y)", body_tree(body));
    const ExpressionPtr call = call_tree(call_text.c_str());
    formula.bind_arguments(call->children);
    ExpressionPtr plain = copy_expression(formula.body.get());
    substitute_parameters(plain, formula.parameters());
    ExpressionPtr copy = copy_substituted(formula.body.get(), formula.parameters());
    ASSERT_EQ(dump(copy), dump(plain)) << body;
    // No node is shared between places: renaming the argument's first word
    // in one place leaves the other places as they were.
    const auto count = [](const std::string& text, const std::string& part) {
      std::size_t found = 0;
      for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
      return found;
    };
    const std::size_t places = count(dump(plain), "(a,");
    ASSERT_GE(places, 2u) << body;
    std::vector<Expression*> pending{copy.get()};
    while (!pending.empty()) {
      Expression* node = pending.back();
      pending.pop_back();
      if (node->name == "a") {
        node->name = "renamed";
        break;
      }
      for (ExpressionPtr& child : node->children) pending.push_back(child.get());
    }
    EXPECT_EQ(count(dump(copy), "(a,"), places - 1) << body;
    EXPECT_EQ(count(dump(copy), "(renamed,"), 1u) << body;
  }
}

TEST(RenameSymbols, RenamesMatchingNodesInTheWholeTree) {
  ExpressionPtr tree = body_tree("a+SUM(B, c(a))");
  const char* names[] = {"A", "b", nullptr};
  rename_symbols(tree.get(), names, "n");
  EXPECT_EQ(dump(tree), "+{o}(n,SUM{p}(n,c{p}(n)))");
  rename_symbols(nullptr, names, "n");
}

TEST(CheckCondition, ThrowsItsTextOnlyForZero) {
  EXPECT_NO_THROW(check_condition(1));
  EXPECT_NO_THROW(check_condition(-3));
  try {
    check_condition(0);
    FAIL() << "no throw";
  } catch (const char* text) {
    EXPECT_STREQ(text, "Exception....!!!");
  }
}

}  // namespace
