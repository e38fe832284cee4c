// The resolver against the plain algorithm over random formula tables: the
// same answer wherever the plain passes end, and a refusal where they do not.
// The plain passes get a cap far below the resolver's bounds, so a plain
// answer is one that no bound of the resolver may cut.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "formula_engine/engine_state.h"
#include "formula_engine/resolution/resolve_formula.h"
#include "tests/formula_engine/plain_resolution.h"
#include "tests/formula_engine/random_formula_tables.h"
#include "tests/support/captured_output.h"

namespace {

constexpr std::size_t plain_pass_cap = 60;
constexpr std::size_t plain_node_cap = 5000;

// The resolver's outcome in the words of the plain one.
plain::Resolution resolve(const std::string& scope, const std::string& call, const char* position,
                          bool& refused_as_self_reaching) {
  refused_as_self_reaching = false;
  try {
    return {plain::Resolution::answered, resolve_formula(scope.c_str(), call.c_str(), position, range_item_list)};
  } catch (const ResolutionRefused& refused) {
    if (refused.failure == ResolutionFailure::call_does_not_parse) return {plain::Resolution::call_does_not_parse, ""};
    refused_as_self_reaching = refused.failure == ResolutionFailure::self_reaching_formula;
    return {plain::Resolution::gave_up, ""};
  }
}

// The resolver refuses where a formula is inlined again within its own body,
// also where the plain passes would end all the same (when the binding of the
// second inlining drops the argument that holds the next call, say): such
// cases are counted, not compared.
TEST(ResolutionDifferential, AgreesWithThePlainPassesOnRandomTables) {
  int answered = 0;
  int refused = 0;
  int guarded = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    const RandomTable table = make_random_table(seed);
    register_table(table);
    if (range_item_list.empty()) add_range_item("Fallback", "Z", "1", "2");
    std::string mismatch;
    CapturedOutput parse_errors;  // the parse error lines of both
    for (const std::string& scope : table.query_scopes) {
      for (const std::string& call : table.query_calls) {
        for (const char* position : {"7", "D", ""}) {
          const plain::Resolution expected =
              plain::resolve_formula(scope.c_str(), call.c_str(), position, plain_pass_cap, plain_node_cap);
          bool self_reaching = false;
          const plain::Resolution actual = resolve(scope, call, position, self_reaching);
          if (self_reaching && expected.outcome == plain::Resolution::answered) {
            ++guarded;
          } else if (actual.outcome != expected.outcome || actual.text != expected.text ||
                     (expected.outcome == plain::Resolution::gave_up && !self_reaching)) {
            mismatch = scope + " " + call + " at " + position + ": outcome " + std::to_string(actual.outcome) + " \"" +
                       actual.text + "\", plainly " + std::to_string(expected.outcome) + " \"" + expected.text + "\"";
          } else if (expected.outcome == plain::Resolution::answered) {
            ++answered;
          } else if (expected.outcome == plain::Resolution::gave_up) {
            ++refused;
          }
        }
      }
    }
    parse_errors.finish();
    ASSERT_EQ(mismatch, "") << "seed " << seed << "\n" << table.describe();
  }
  // Both kinds occur often enough to matter, the uncompared ones rarely.
  EXPECT_GT(answered, 5000);
  EXPECT_GT(refused, 500);
  EXPECT_LT(guarded, 50);
  formula_list.clear();
  range_item_list.clear();
}

// Many range items share a name and differ in their arguments (in number,
// letter case, "#" and below the first level); they are added between the
// resolutions, so that newer items come to hide older ones. Bodies pass the
// call's arguments into the references.
TEST(ResolutionDifferential, CrowdedRangeItemsResolveAsThePlainPasses) {
  formula_list.clear();
  range_item_list.clear();
  add_formula("Book1", "F(x)", "r(x)+#r(x(1))+s(x,#y)");
  add_formula("Book1", "G(x,y)", "SUM(R(X),r(#x),s(y,x(2)))");
  const char* const calls[] = {"SUM(r,#r,R(1),r(x),r(#x),#r(X(1)),r(x(1)),r(x(3)),s(1,2),s(x,y),S(X,#Y),r())",
                               "F(1)",
                               "F(x)",
                               "F(A1)",
                               "G(x,y)",
                               "G(#x,X(1))",
                               "r(x(1),y)",
                               "s(x(1),y(2))"};
  const char* const names[] = {"r", "R", "s", "#r"};
  const char* const arguments[] = {"",       "()",   "(1)",      "(x)",   "(X)",    "(#x)",  "(x(1))",
                                   "(x(2))", "(A1)", "(x(1),y)", "(1,2)", "(x,#y)", "(X,Y)", "(y,x(2))"};
  const char* const fixed[] = {"B", "5", "c", ""};
  std::mt19937 random(1508);
  for (int round = 0; round < 300; ++round) {
    const std::string pattern =
        std::string(names[random() % std::size(names)]) + arguments[random() % std::size(arguments)];
    add_range_item(pattern.c_str(), fixed[round % 4], std::to_string(round).c_str(), "99");
    for (const char* call : calls) {
      for (const char* position : {"7", "D"}) {
        const plain::Resolution expected =
            plain::resolve_formula("Book1", call, position, plain_pass_cap, plain_node_cap);
        bool self_reaching = false;
        const plain::Resolution actual = resolve("Book1", call, position, self_reaching);
        ASSERT_EQ(expected.outcome, plain::Resolution::answered) << call;
        ASSERT_EQ(actual.outcome, expected.outcome) << call << " after " << pattern;
        ASSERT_EQ(actual.text, expected.text) << call << " at " << position << " after " << pattern;
      }
    }
  }
  formula_list.clear();
  range_item_list.clear();
}

}  // namespace
