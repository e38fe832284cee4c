// The string and help exports called by name in the built library, as the
// host calls them.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation.h"
#include "tessary.h"
#include "tests/support/tessary_library_test.h"

namespace {

class ServicesLibrary : public TessaryLibraryTest {};

// Comma and space each separate, and a run of them counts as one, so no empty token comes out. A
// null text continues with the previous one; the answer is the token's length, and 0 means that
// none is left.
TEST_F(ServicesLibrary, SplitStringHandsOutTokens) {
  const auto split = TESSARY_EXPORT(KSTR_split_string);
  ASSERT_NE(split, nullptr);
  char text[] = "  alpha,, beta ";
  char buffer[TESSARY_BUFFER_SIZE];
  EXPECT_EQ(split(text, ", ", buffer), 5);
  EXPECT_STREQ(buffer, "alpha");
  EXPECT_EQ(split(nullptr, ", ", buffer), 4);
  EXPECT_STREQ(buffer, "beta");
  EXPECT_EQ(split(nullptr, ", ", buffer), 0);
}

TEST_F(ServicesLibrary, SplitStringRefitsTheCallersArray) {
  const auto split = TESSARY_EXPORT(KSTR_SplitString);
  ASSERT_NE(split, nullptr);
  SAFEARRAYBOUND bound{10, 0};
  SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 1, &bound);
  for (LONG i = 0; i < 10; ++i) {
    BSTR old = SysAllocStringByteLen("old", 3);
    // SafeArrayPutElement stores a copy of the string, so the original is freed here.
    ASSERT_EQ(SafeArrayPutElement(array, &i, old), S_OK);
    SysFreeString(old);
  }
  EXPECT_EQ(split("a,,c", ",", &array), 3);
  LONG upper = 0;
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  // Three elements from index 0, the empty one between the commas included, shrink the array from
  // 10.
  EXPECT_EQ(upper, 2);
  LONG last = 2;
  BSTR element = nullptr;
  ASSERT_EQ(SafeArrayGetElement(array, &last, &element), S_OK);
  // The element holds plain bytes, so its length is taken in bytes, not in wide characters.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(element), SysStringByteLen(element)), "c");
  SysFreeString(element);
  SafeArrayDestroy(array);
}

TEST_F(ServicesLibrary, HelpLookup) {
  const auto load = TESSARY_EXPORT(KSTR_buffer_help_list);
  const auto get_html = TESSARY_EXPORT(KSTR_GetHtml);
  ASSERT_NE(load, nullptr);
  ASSERT_NE(get_html, nullptr);
  const std::string file = std::string(HELP_FIXTURES) + "/help_basic.txt";
  char buffer[TESSARY_BUFFER_SIZE] = "#";
  // An empty file name finds nothing here and must leave the buffer as it was.
  EXPECT_EQ(get_html("", 20, buffer), 0);
  EXPECT_STREQ(buffer, "#");
  EXPECT_EQ(get_html(file.c_str(), 20, buffer), 5);
  EXPECT_STREQ(buffer, "setup");
  EXPECT_EQ(load(nullptr), 0);
  EXPECT_EQ(load(file.c_str()), 1);
}

}  // namespace
