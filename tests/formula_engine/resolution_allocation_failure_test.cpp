// Resolution when memory runs out: every allocation of a resolution after
// the parse of the call is made to fail in turn. It ends with std::bad_alloc
// (the export answers -1, the buffer untouched), frees what it built, and
// leaves the registered bodies as they were: the next resolution gives the
// full answer. (The parse is left out: the call parser loses the nodes it
// had built when an allocation fails inside it.)
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "formula_engine/engine_state.h"
#include "formula_engine/resolution/resolve_formula.h"
#include "formula_engine/syntax/parse.h"
#include "formula_engine/table/formula_table.h"
#include "tessary.h"
#include "tests/support/failing_allocations.h"

namespace {

constexpr const char* call = "SUM(Margin(A1),Top(#Sales),thisbook)";
constexpr const char* answer = "SUM((A1*2+B7),(B3:B9+1),Book1)";

TEST(ResolutionAllocationFailure, FailsWholeAndLeavesTheTablesIntact) {
  if (!failures_can_be_injected()) GTEST_SKIP() << "operator new is not this program's own here";
  formula_list.clear();
  range_item_list.clear();
  ASSERT_EQ(add_formula("Book1", "Margin(x)", "x*2+Sales"), 0);
  ASSERT_EQ(add_formula("Book1", "Total(y)", "y+1"), 0);
  ASSERT_EQ(add_formula("Book1", "Top(x)", "Total(x)"), 0);
  add_range_item("Sales", "B", "3", "9");

  // The allocations that come before the expansion: the lookup of the call
  // and its parse.
  constexpr long plenty = 1000000;
  allocations_before_failure = plenty;
  find_formula("Book1", call);
  StringToMacroExpression(call);
  const long before_expansion = plenty - allocations_before_failure;
  allocations_before_failure = -1;

  const long failures = fail_each_allocation(
      before_expansion,
      [] {
        try {
          resolve_formula("Book1", call, "7", range_item_list);
        } catch (const std::bad_alloc&) {
          return false;
        }
        return true;
      },
      [](long successes, bool) {
        ASSERT_EQ(resolve_formula("Book1", call, "7", range_item_list), answer) << "after " << successes;
      });
  EXPECT_GT(failures, 20);  // the expansion, the range replacement and the printing allocate

  char buffer[TESSARY_BUFFER_SIZE];
  std::memset(buffer, '?', sizeof buffer);
  {
    FailingAllocations failing(before_expansion + 3);
    EXPECT_EQ(KSTR_ResolveFormula("Book1", call, "7", buffer), -1);
  }
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '?'));
  formula_list.clear();
  range_item_list.clear();
}

}  // namespace
