// KSTR_SplitString of the built library on the system's OLE Automation when
// one of its calls fails: the library's import of that function is pointed
// at a wrapper whose Nth call fails. Each code from -2 to -6 leaves the
// partial state it states, and every automation string that the export made
// or was handed by a read has been released when it returns.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "tessary.h"
#include "tests/host_services/string_arrays.h"
#include "tests/support/import_patch.h"
#include "tests/support/tessary_library_test.h"

namespace {

// The calls of one wrapped function; call number `failing` fails (0: none).
struct CallCounter {
  int calls = 0;
  int failing = 0;
  bool this_call_fails() { return ++calls == failing; }
};

CallCounter creates, resizes, reads, allocations, stores;

// The strings that the library allocated, or received from a read, and has
// not released yet.
std::set<BSTR> unreleased;

// The wrappers call the system's functions through the test program's own
// imports, which stay unpatched.
SAFEARRAY* WINAPI create(VARTYPE type, UINT dimensions, SAFEARRAYBOUND* bounds) {
  return creates.this_call_fails() ? nullptr : SafeArrayCreate(type, dimensions, bounds);
}

HRESULT WINAPI resize(SAFEARRAY* array, SAFEARRAYBOUND* bound) {
  return resizes.this_call_fails() ? E_OUTOFMEMORY : SafeArrayRedim(array, bound);
}

HRESULT WINAPI read(SAFEARRAY* array, LONG* index, void* element) {
  if (reads.this_call_fails()) return E_OUTOFMEMORY;
  const HRESULT result = SafeArrayGetElement(array, index, element);
  if (SUCCEEDED(result) && *static_cast<BSTR*>(element) != nullptr) unreleased.insert(*static_cast<BSTR*>(element));
  return result;
}

BSTR WINAPI allocate(LPCSTR bytes, UINT length) {
  if (allocations.this_call_fails()) return nullptr;
  const BSTR made = SysAllocStringByteLen(bytes, length);
  if (made != nullptr) unreleased.insert(made);
  return made;
}

HRESULT WINAPI store(SAFEARRAY* array, LONG* index, void* element) {
  return stores.this_call_fails() ? E_OUTOFMEMORY : SafeArrayPutElement(array, index, element);
}

void WINAPI release(BSTR text) {
  unreleased.erase(text);
  SysFreeString(text);
}

template <typename Function>
FARPROC as_import(Function function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

class SplitStringFailures : public TessaryLibraryTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library->loaded()) << library->error();
    split_ = TESSARY_EXPORT(KSTR_SplitString);
    ASSERT_NE(split_, nullptr);
    const HMODULE tessary = GetModuleHandleA("Tessary.dll");
    const HMODULE automation = GetModuleHandleA("oleaut32.dll");
    const struct {
      const char* name;
      FARPROC wrapper;
    } wrappers[] = {
        {"SafeArrayCreate", as_import(&create)},    {"SafeArrayRedim", as_import(&resize)},
        {"SafeArrayGetElement", as_import(&read)},  {"SysAllocStringByteLen", as_import(&allocate)},
        {"SafeArrayPutElement", as_import(&store)}, {"SysFreeString", as_import(&release)},
    };
    for (const auto& w : wrappers) {
      patches_.push_back(std::make_unique<ImportPatch>(tessary, GetProcAddress(automation, w.name), w.wrapper));
      ASSERT_TRUE(patches_.back()->patched()) << w.name;
    }
  }

  decltype(&KSTR_SplitString) split_ = nullptr;
  std::vector<std::unique_ptr<ImportPatch>> patches_;  // restored after each case
};

TEST_F(SplitStringFailures, EachCodeLeavesItsPartialState) {
  const Elements previous = {"old0", "old1", "old2", "old3"};
  const struct {
    const char* name;
    CallCounter* counter;
    int failing;
    bool callers_array;
    int32_t result;
    Elements after;  // empty: no array
  } cases[] = {
      {"no failure", &creates, 0, true, 3, {"a", "b", "c"}},
      {"creating", &creates, 1, false, -2, {}},
      {"redimensioning", &resizes, 1, true, -3, previous},
      {"second read", &reads, 2, true, -4, {"a", "old1", "old2"}},
      {"third allocation", &allocations, 3, true, -5, {"a", "b", "old2"}},
      {"second allocation, new array", &allocations, 2, false, -5, {"a", "", ""}},
      {"second store", &stores, 2, true, -6, {"a", "old1", "old2"}},
      {"first store, new array", &stores, 1, false, -6, {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (CallCounter* counter : {&creates, &resizes, &reads, &allocations, &stores}) *counter = CallCounter{};
    c.counter->failing = c.failing;
    SAFEARRAY* const callers = c.callers_array ? string_array(previous) : nullptr;
    SAFEARRAY* array = callers;

    EXPECT_EQ(split_("a,b,c", ",", &array), c.result);
    EXPECT_TRUE(unreleased.empty()) << unreleased.size() << " strings not released";
    if (c.callers_array) {
      EXPECT_EQ(array, callers);
    }
    if (c.after.empty()) {
      EXPECT_EQ(array, nullptr);
    } else {
      ASSERT_NE(array, nullptr);
      EXPECT_EQ(elements_of(array), c.after);
    }
    if (array != nullptr) SafeArrayDestroy(array);
    unreleased.clear();
  }
}

}  // namespace
