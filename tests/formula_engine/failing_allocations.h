// Allocations made to fail on purpose: a test program that links
// failing_allocations.cpp has its own operator new, which throws
// std::bad_alloc for the allocation that a FailingAllocations names.
//
//   if (!failures_can_be_injected()) GTEST_SKIP();
//   FailingAllocations failing(3);  // the 4th allocation from here fails
#ifndef TESTS_FORMULA_ENGINE_FAILING_ALLOCATIONS_H
#define TESTS_FORMULA_ENGINE_FAILING_ALLOCATIONS_H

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

#endif  // TESTS_FORMULA_ENGINE_FAILING_ALLOCATIONS_H
