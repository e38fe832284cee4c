// Registration when memory runs out: every allocation of a registration is
// made to fail in turn. A formula or range item that cannot be built is
// Exception 5003, an index entry that cannot be made is std::bad_alloc, and
// either way the table and the list stay as they were.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "formula_engine/engine_state.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/table/range_items.h"
#include "tests/formula_engine/table_fixture.h"
#include "tests/support/failing_allocations.h"

namespace {

class AllocationFailure : public EmptyTables {
 protected:
  void SetUp() override {
    if (!failures_can_be_injected()) GTEST_SKIP() << "operator new is not this program's own here";
    EmptyTables::SetUp();
  }
};

std::vector<std::string> table_keys() {
  std::vector<std::string> keys;
  for (const Formula& formula : formula_list)
    keys.push_back(std::string(formula.scope) + "|" + std::string(formula.head));
  return keys;
}

TEST_F(AllocationFailure, RegistrationFailsWholeOrNotAtAll) {
  ASSERT_EQ(add_formula("Book1", "old(x)", nullptr), 0);
  const std::vector<std::string> before = table_keys();
  // A new scope and a new head, so that both index entries must be made, and
  // more parameter names than fit a small list.
  const std::string definition = "fresh_formula_with_a_long_head(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r)";
  const std::string scope = "A_workbook_with_a_long_name.xls";
  int32_t code = 0;
  bool bad_alloc = false;
  const long failures = fail_each_allocation(
      0,
      [&] {
        code = 0;
        bad_alloc = false;
        try {
          add_formula(scope.c_str(), definition.c_str(), nullptr);
        } catch (const Exception& e) {
          code = e.code;
        } catch (const std::bad_alloc&) {
          bad_alloc = true;
        }
        return code == 0 && !bad_alloc;
      },
      [&](long successes, bool ran_through) {
        if (ran_through) return;
        EXPECT_TRUE(code == ERR_NO_MEMORY || bad_alloc) << "allocation " << successes << ": code " << code;
        ASSERT_EQ(table_keys(), before) << "allocation " << successes;
        ASSERT_EQ(find_formula(scope, definition), nullptr);
        ASSERT_TRUE(formula_list.in_scope(scope).empty());
      });
  EXPECT_GT(failures, 3);
  EXPECT_EQ(table_keys(), (std::vector<std::string>{scope + "|fresh_formula_with_a_long_head", "Book1|old"}));
  EXPECT_EQ(find_formula(scope, "FRESH_FORMULA_WITH_A_LONG_HEAD")->parameters().count(), 18);
}

TEST_F(AllocationFailure, RangeItemIsAddedWholeOrNotAtAll) {
  range_item_list.push_front(call_tree("Sales"), "B", "3", "9");
  // Each run gets a pattern built while allocations still succeed.
  ExpressionPtr pattern = call_tree("A_pattern_with_a_long_name(North)");
  const long failures = fail_each_allocation(
      0,
      [&] {
        try {
          range_item_list.push_front(std::move(pattern), "fixed coordinate text", "where the span starts",
                                     "where the span ends");
        } catch (const std::bad_alloc&) {
          return false;
        }
        return true;
      },
      [&](long successes, bool ran_through) {
        if (ran_through) return;
        ASSERT_EQ(range_item_list.size(), 1u) << "allocation " << successes;
        ASSERT_TRUE(range_item_list.named("A_pattern_with_a_long_name").empty());
        pattern = call_tree("A_pattern_with_a_long_name(North)");
      });
  EXPECT_GT(failures, 0);
  EXPECT_EQ(range_item_list.size(), 2u);
  EXPECT_FALSE(range_item_list.named("a_pattern_with_a_long_name").empty());
}

}  // namespace
