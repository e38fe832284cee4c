// Strings and arrays made by one copy of the platform layer are read,
// changed and released by another copy in the same process (a test
// program and a library each link their own).
#include <gtest/gtest.h>

#include <string>

#include "platform/automation.h"
#include "tests/support/dynamic_library.h"

namespace {

TEST(LayerCopies, ShareStringsAndArrays) {
  DynamicLibrary peer(KSTR_PLATFORM_PEER);
  ASSERT_TRUE(peer.loaded()) << peer.error();
  auto cut_and_put = peer.function<HRESULT (*)(SAFEARRAY*, ULONG, const char*, UINT)>("peer_cut_and_put");
  auto allocate = peer.function<BSTR (*)(const char*, UINT)>("peer_allocate");
  auto release = peer.function<void (*)(BSTR)>("peer_free");
  ASSERT_TRUE(cut_and_put && allocate && release);

  SAFEARRAYBOUND bound{10, 0};
  SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 1, &bound);
  for (LONG i = 0; i < 10; ++i) {
    const std::string text = "mine " + std::to_string(i);
    BSTR element = SysAllocStringByteLen(text.data(), UINT(text.size()));
    SafeArrayPutElement(array, &i, element);
    SysFreeString(element);
  }
  ASSERT_EQ(cut_and_put(array, 3, "theirs", 6), S_OK);
  LONG upper = -1;
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(upper, 2);
  for (LONG i : {0, 2}) {
    BSTR copy = nullptr;
    ASSERT_EQ(SafeArrayGetElement(array, &i, &copy), S_OK);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy), SysStringByteLen(copy)), i == 0 ? "theirs" : "mine 2");
    SysFreeString(copy);
  }
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);

  BSTR theirs = allocate("abc", 3);
  EXPECT_EQ(SysStringByteLen(theirs), 3u);
  SysFreeString(theirs);
  release(SysAllocStringByteLen("xyz", 3));
}

}  // namespace
