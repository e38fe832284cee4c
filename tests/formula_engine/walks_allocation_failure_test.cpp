// The walks when memory runs out: every allocation of a walk is made to fail
// in turn. The walk ends with std::bad_alloc (the exports answer -1) and
// leaves no mark behind.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "formula_engine/engine_state.h"
#include "formula_engine/walks/cycle_check.h"
#include "formula_engine/walks/dependency_order.h"
#include "tessary.h"
#include "tests/support/failing_allocations.h"

namespace {

class WalksAllocationFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!failures_can_be_injected()) GTEST_SKIP() << "operator new is not this program's own here";
    formula_list.clear();
    // A chain f0 -> f1 -> ... -> f29 that closes into a cycle, so that the
    // path is long when a walk fails.
    for (int i = 29; i >= 0; --i) {
      const std::string body = "f" + std::to_string((i + 1) % 30) + "+f" + std::to_string((i + 2) % 30);
      ASSERT_EQ(add_formula("Book1", ("f" + std::to_string(i)).c_str(), body.c_str()), 0);
    }
  }
  void TearDown() override { formula_list.clear(); }

  static bool no_marks() {
    for (const Formula& formula : formula_list) {
      if (formula.flags != 0) return false;
    }
    return true;
  }

  // Fails each allocation of work in turn until work runs through; no run
  // leaves a mark.
  template <typename Work>
  static void fail_each_allocation_of(Work&& work) {
    fail_each_allocation(
        0,
        [&] {
          try {
            work();
          } catch (const std::bad_alloc&) {
            return false;
          }
          return true;
        },
        [](long successes, bool) { ASSERT_TRUE(no_marks()) << "after " << successes << " allocations"; });
  }
};

TEST_F(WalksAllocationFailure, CycleCheckClearsItsMarks) {
  fail_each_allocation_of([] { EXPECT_EQ(check_cyclic("Book1", "f0"), 1); });
}

TEST_F(WalksAllocationFailure, OrderWalkClearsItsMarks) {
  fail_each_allocation_of([] { get_dependency_order("Book1"); });
  char buffer[TESSARY_BUFFER_SIZE];
  FailingAllocations failing(5);
  EXPECT_EQ(KSTR_GetDependencyOrder("Book1", buffer), -1);
}

}  // namespace
