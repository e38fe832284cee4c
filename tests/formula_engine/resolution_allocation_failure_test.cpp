// Resolution when memory runs out: every allocation of a resolution is made
// to fail in turn. It ends with std::bad_alloc (the export answers -1, the
// buffer untouched), frees what it built, and leaves the registered bodies
// as they were: the next resolution gives the full answer.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "formula_engine/engine_state.h"
#include "formula_engine/resolve_formula.h"
#include "tessary.h"
#include "tests/formula_engine/failing_allocations.h"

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

  for (long successes = 0;; ++successes) {
    bool failed = false;
    {
      FailingAllocations failing(successes);
      try {
        resolve_formula("Book1", call, "7", range_item_list);
      } catch (const std::bad_alloc&) {
        failed = true;
      }
    }
    ASSERT_EQ(resolve_formula("Book1", call, "7", range_item_list), answer) << "after " << successes;
    if (!failed) break;
  }

  char buffer[TESSARY_BUFFER_SIZE];
  std::memset(buffer, '?', sizeof buffer);
  {
    FailingAllocations failing(3);
    EXPECT_EQ(KSTR_ResolveFormula("Book1", call, "7", buffer), -1);
  }
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '?'));
  formula_list.clear();
  range_item_list.clear();
}

}  // namespace
