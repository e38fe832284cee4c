// Dependency analysis when memory runs out: every allocation of an analysis
// is made to fail in turn. The analysis ends (the export answers -1), the
// records stored before stay in their lists, and a list that is no longer
// empty is not analysed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "formula_engine/engine_state.h"
#include "formula_engine/table/formula_table.h"
#include "tessary.h"
#include "tests/formula_engine/table_fixture.h"
#include "tests/formula_engine/tree_dump.h"
#include "tests/support/failing_allocations.h"

namespace {

class DependencyAllocationFailure : public EmptyTables {
 protected:
  void SetUp() override {
    if (!failures_can_be_injected()) GTEST_SKIP() << "operator new is not this program's own here";
    EmptyTables::SetUp();
  }

  static void register_table() {
    formula_list.clear();
    for (const auto& [definition, body] :
         {std::pair{"r", ""}, {"s(p)", ""}, {"g", "s(1)+s(2)+#r"}, {"f", "g+s(3)+r"}}) {
      ASSERT_EQ(add_formula("Book1", definition, body), 0);
    }
  }

  // Each list as the dumps of its records, front first.
  static std::vector<std::vector<std::string>> dependency_lists() {
    std::vector<std::vector<std::string>> lists;
    for (const Formula& formula : formula_list) {
      lists.emplace_back();
      for (const Dependency& dependency : formula.dependencies) lists.back().push_back(dump(dependency.expression));
    }
    return lists;
  }
};

TEST_F(DependencyAllocationFailure, RecordsStoredBeforeTheFailureStay) {
  register_table();
  ASSERT_EQ(KSTR_DoDependencyAnalysis(), 1);
  const std::vector<std::vector<std::string>> whole = dependency_lists();
  register_table();
  int32_t result = 0;
  const long failures = fail_each_allocation(
      0,
      [&] {
        result = KSTR_DoDependencyAnalysis();
        return result == 1;
      },
      [&](long successes, bool ran_through) {
        if (ran_through) return;
        ASSERT_EQ(result, -1);
        const std::vector<std::vector<std::string>> partial = dependency_lists();
        for (std::size_t i = 0; i < whole.size(); ++i) {
          // Records go to the front: what was stored is the back of the whole list.
          ASSERT_LE(partial[i].size(), whole[i].size());
          ASSERT_TRUE(std::equal(partial[i].rbegin(), partial[i].rend(), whole[i].rbegin()))
              << "allocation " << successes;
        }
        ASSERT_EQ(KSTR_DoDependencyAnalysis(), 1);
        for (std::size_t i = 0; i < whole.size(); ++i) {
          ASSERT_EQ(dependency_lists()[i], partial[i].empty() ? whole[i] : partial[i]) << "allocation " << successes;
        }
        for (const Formula& formula : formula_list) ASSERT_EQ(formula.flags, 0) << formula.head.view();
        register_table();
      });
  EXPECT_GT(failures, 10);
  EXPECT_EQ(dependency_lists(), whole);
}

}  // namespace
