// Allocations made to fail on purpose: a test program that lists
// failing_allocations.cpp among its sources has its own operator new, which
// throws std::bad_alloc for the allocation that a FailingAllocations names.
//
//   if (!failures_can_be_injected()) GTEST_SKIP();
//   FailingAllocations failing(3);  // the 4th allocation from here fails
#ifndef TESTS_SUPPORT_FAILING_ALLOCATIONS_H
#define TESTS_SUPPORT_FAILING_ALLOCATIONS_H

#include <gtest/gtest.h>

// -1: no failure armed; n: the allocation after n more succeeds fails.
extern long allocations_before_failure;

struct FailingAllocations {
  explicit FailingAllocations(long successes) { allocations_before_failure = successes; }
  ~FailingAllocations() { allocations_before_failure = -1; }
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
};

// A memory checker such as valgrind puts its own operator new in place of
// this program's; the failures cannot be injected then.
bool failures_can_be_injected();

// Fails each allocation of attempt in turn: the allocation after `first`
// successes, then after first + 1, and so on, until attempt() answers that
// it ran through. After every run, check(successes, ran_through) tests what
// the failure left; a fatal failure in it ends the loop. Answers the number
// of runs that did not run through.
template <class Attempt, class Check>
long fail_each_allocation(long first, Attempt&& attempt, Check&& check) {
  for (long successes = first;; ++successes) {
    bool ran_through = false;
    {
      FailingAllocations failing(successes);
      ran_through = attempt();
    }
    check(successes, ran_through);
    if (ran_through || ::testing::Test::HasFatalFailure()) return successes - first;
  }
}

#endif  // TESTS_SUPPORT_FAILING_ALLOCATIONS_H
