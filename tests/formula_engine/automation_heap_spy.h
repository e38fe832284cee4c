// Windows only: watches the blocks that OLE Automation strings take from the
// COM task allocator, through the malloc spy that COM offers. While a spy is
// registered, every allocation and release of the allocator passes through
// it. The automation string cache is switched off first, so that a released
// string reaches the allocator at once.
#ifndef TESTS_FORMULA_ENGINE_AUTOMATION_HEAP_SPY_H
#define TESTS_FORMULA_ENGINE_AUTOMATION_HEAP_SPY_H

#if defined(_WIN32)

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

class AutomationHeapSpy {
 public:
  // A block by its address and the number of its allocation: the allocator
  // may hand out the address of a released block again.
  using Block = std::pair<const void*, std::uint64_t>;
  using Blocks = std::set<Block>;

  // Registers the spy (one at a time); registered() tells whether that
  // worked.
  AutomationHeapSpy();
  ~AutomationHeapSpy();
  AutomationHeapSpy(const AutomationHeapSpy&) = delete;
  AutomationHeapSpy& operator=(const AutomationHeapSpy&) = delete;

  struct Spy;

  bool registered() const;
  // The blocks allocated since the spy was registered and not yet released.
  Blocks live() const;
  // The number of releases of such blocks so far.
  std::size_t releases() const;
  // The number of releases of blocks that were not live (released twice).
  std::size_t unmatched_releases() const;

 private:
  Spy* spy_;
  bool initialized_ = false;
  bool registered_ = false;
};

// The blocks of after that are not in before: those allocated in between
// and still live.
AutomationHeapSpy::Blocks blocks_added(const AutomationHeapSpy::Blocks& before, const AutomationHeapSpy::Blocks& after);
// The blocks of blocks that are still in live.
AutomationHeapSpy::Blocks still_live(const AutomationHeapSpy::Blocks& blocks, const AutomationHeapSpy::Blocks& live);

#endif

#endif  // TESTS_FORMULA_ENGINE_AUTOMATION_HEAP_SPY_H
