#include "tests/support/failing_allocations.h"

#include <cstdlib>
#include <new>

long allocations_before_failure = -1;

// Never inlined: a memory checker must be able to put its own in place of
// every one of them, or none.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (allocations_before_failure == 0) {
    allocations_before_failure = -1;
    throw std::bad_alloc();
  }
  if (allocations_before_failure > 0) --allocations_before_failure;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// The replacement operator new allocates with malloc, so free is the match
// here; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

bool failures_can_be_injected() {
  FailingAllocations failing(0);
  try {
    ::operator delete(::operator new(sizeof(int)));
  } catch (const std::bad_alloc&) {
    return true;
  }
  return false;
}
