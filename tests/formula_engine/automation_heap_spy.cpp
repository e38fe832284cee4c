/*
 * Follows each block of the COM task allocator from allocation to release. The allocator's hooks
 * keep a map of live blocks and count releases, and the public class registers the hooks and hands
 * out copies of that map. One hook object serves every AutomationHeapSpy in turn, so each
 * constructor clears its records. Tests take copies before and after an action and compare them
 * with the two set functions at the end.
 */
#include "tests/formula_engine/automation_heap_spy.h"

#if defined(_WIN32)

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <iterator>

struct AutomationHeapSpy::Spy final : IMallocSpy {
  std::map<const void*, std::uint64_t> live;  // address -> number of its allocation
  // Runs on across successive spies, since the constructor does not reset it, so a number is not
  // used twice in one process.
  std::uint64_t allocations = 0;
  std::size_t releases = 0;
  std::size_t unmatched_releases = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IMallocSpy)) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // COM holds the spy while it is registered; the spy lives as long as its owner.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T size) override { return size; }
  void* STDMETHODCALLTYPE PostAlloc(void* block) override {
    if (block != nullptr) live[block] = ++allocations;
    return block;
  }
  void* STDMETHODCALLTYPE PreFree(void* block, BOOL spied) override {
    // Blocks from before the registration arrive with spied false and are ignored. For the others,
    // erase returns 1 if the block was live and 0 if not, which picks the counter to raise.
    if (block != nullptr && spied) ++(live.erase(block) == 1 ? releases : unmatched_releases);
    return block;
  }
  void STDMETHODCALLTYPE PostFree(BOOL) override {}
  SIZE_T STDMETHODCALLTYPE PreRealloc(void* block, SIZE_T size, void** new_request, BOOL spied) override {
    // A resize ends the old entry here and PostRealloc enters the result under a new number, so it
    // counts as a new block but not as a release.
    if (block != nullptr && spied) live.erase(block);
    *new_request = block;
    return size;
  }
  void* STDMETHODCALLTYPE PostRealloc(void* block, BOOL) override {
    if (block != nullptr) live[block] = ++allocations;
    return block;
  }
  void* STDMETHODCALLTYPE PreGetSize(void* block, BOOL) override { return block; }
  SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T size, BOOL) override { return size; }
  void* STDMETHODCALLTYPE PreDidAlloc(void* block, BOOL) override { return block; }
  int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int allocated) override { return allocated; }
  void STDMETHODCALLTYPE PreHeapMinimize() override {}
  void STDMETHODCALLTYPE PostHeapMinimize() override {}
};

namespace {

// COM may keep a revoked spy until the last block it saw is released, so the
// spy lives as long as the process.
AutomationHeapSpy::Spy& the_spy() {
  static AutomationHeapSpy::Spy spy;
  return spy;
}

}  // namespace

// Each step needs the one before it, and a failure leaves registered_ false. The string cache is
// off before the hooks see their first block.
AutomationHeapSpy::AutomationHeapSpy() : spy_(&the_spy()) {
  spy_->live.clear();
  spy_->releases = 0;
  spy_->unmatched_releases = 0;
  using SetOaNoCache = void(WINAPI*)();
  const auto no_cache = reinterpret_cast<SetOaNoCache>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("oleaut32.dll"), "SetOaNoCache")));
  if (no_cache == nullptr) return;
  // Success includes the case where COM was already initialized on this thread; that call too must
  // be balanced by CoUninitialize, while a failed one must not be.
  initialized_ = SUCCEEDED(CoInitialize(nullptr));
  if (!initialized_) return;
  no_cache();
  registered_ = SUCCEEDED(CoRegisterMallocSpy(spy_));
}

AutomationHeapSpy::~AutomationHeapSpy() {
  // The spy is revoked while COM is still initialized.
  if (registered_) CoRevokeMallocSpy();
  if (initialized_) CoUninitialize();
}

bool AutomationHeapSpy::registered() const { return registered_; }
AutomationHeapSpy::Blocks AutomationHeapSpy::live() const { return Blocks(spy_->live.begin(), spy_->live.end()); }
std::size_t AutomationHeapSpy::releases() const { return spy_->releases; }
std::size_t AutomationHeapSpy::unmatched_releases() const { return spy_->unmatched_releases; }

// Compares address and number together: if block 1 at an address is released and block 2 takes the
// same address, block 2 counts as added. Both sets are sorted, as set_difference requires.
AutomationHeapSpy::Blocks blocks_added(const AutomationHeapSpy::Blocks& before,
                                       const AutomationHeapSpy::Blocks& after) {
  AutomationHeapSpy::Blocks added;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(added, added.end()));
  return added;
}

// A block whose address was reused has another number and so does not count as still live.
AutomationHeapSpy::Blocks still_live(const AutomationHeapSpy::Blocks& blocks, const AutomationHeapSpy::Blocks& live) {
  AutomationHeapSpy::Blocks both;
  std::set_intersection(blocks.begin(), blocks.end(), live.begin(), live.end(), std::inserter(both, both.end()));
  return both;
}

#endif
