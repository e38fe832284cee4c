// KSTR_SplitString: a whole text into a zero-based array of byte-length
// automation strings, in an array of the caller's or a new one.
#include <gtest/gtest.h>

#include "platform/automation.h"
#include "tessary.h"
#include "tests/host_services/string_arrays.h"

namespace {

// A text left after the last separator makes one more element, but an empty rest does not: "a,b,"
// gives two elements and "," a single empty one. The empty text still gives one empty element.
// Each character of the separators counts by itself, and null or empty separators leave the text
// whole.
TEST(SplitStringArray, EverySeparatorEndsAnElement) {
  const struct {
    const char* text;
    const char* separators;
    Elements elements;
  } cases[] = {
      {"a,b,c", ",", {"a", "b", "c"}},
      {"a,b,", ",", {"a", "b"}},
      {",a", ",", {"", "a"}},
      {"a,,b", ",", {"a", "", "b"}},
      {"", ",", {""}},
      {",", ",", {""}},
      {",,", ",", {"", ""}},
      {"a;b,c", ",;", {"a", "b", "c"}},
      {"a b\tc", " ", {"a", "b\tc"}},
      {"a,b", "", {"a,b"}},
      {"a,b", nullptr, {"a,b"}},
      {"\xE4\xFF,\x80", ",", {"\xE4\xFF", "\x80"}},
  };
  for (const auto& c : cases) {
    // A null array asks for a new one, which then belongs to the caller and is destroyed below.
    SAFEARRAY* array = nullptr;
    EXPECT_EQ(KSTR_SplitString(c.text, c.separators, &array), static_cast<int32_t>(c.elements.size())) << c.text;
    ASSERT_NE(array, nullptr) << c.text;
    EXPECT_EQ(elements_of(array), c.elements) << c.text;
    SafeArrayDestroy(array);
  }
}

TEST(SplitStringArray, RefitsTheCallersArray) {
  SAFEARRAY* array = string_array(Elements(10, "old"), 5);
  SAFEARRAY* const callers = array;
  EXPECT_EQ(KSTR_SplitString("x,,z", ",", &array), 3);
  // The array is resized in place, first down from 10 elements to 3 and then up to 4, so the
  // caller's pointer stays valid.
  EXPECT_EQ(array, callers);
  EXPECT_EQ(elements_of(array), (Elements{"x", "", "z"}));

  EXPECT_EQ(KSTR_SplitString("p,q,r,s", ",", &array), 4);
  EXPECT_EQ(elements_of(array), (Elements{"p", "q", "r", "s"}));
  SafeArrayDestroy(array);
}

TEST(SplitStringArray, RefusesArraysItCannotFill) {
  // Two elements in the first dimension, hence the upper bound of 1 expected after the refusal.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 0}};
  SAFEARRAY* two_dimensions = SafeArrayCreate(VT_BSTR, 2, bounds);
  SAFEARRAY* argument = two_dimensions;
  EXPECT_EQ(KSTR_SplitString("a,b", ",", &argument), -1);
  EXPECT_EQ(argument, two_dimensions);
  EXPECT_EQ(SafeArrayGetDim(two_dimensions), 2u);
  LONG upper = 0;
  EXPECT_EQ(SafeArrayGetUBound(two_dimensions, 1, &upper), S_OK);
  EXPECT_EQ(upper, 1);
  SafeArrayDestroy(two_dimensions);

  SAFEARRAYBOUND bound{2, 0};
  // An array of numbers cannot hold strings. Three elements would raise its upper bound to 2, so
  // the 1 and the 7 below show that it is refused before being resized or written.
  SAFEARRAY* numbers = SafeArrayCreate(VT_I4, 1, &bound);
  LONG index = 1;
  LONG seven = 7;
  ASSERT_EQ(SafeArrayPutElement(numbers, &index, &seven), S_OK);
  argument = numbers;
  EXPECT_EQ(KSTR_SplitString("a,b,c", ",", &argument), -1);
  LONG value = 0;
  EXPECT_EQ(SafeArrayGetElement(numbers, &index, &value), S_OK);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(SafeArrayGetUBound(numbers, 1, &upper), S_OK);
  EXPECT_EQ(upper, 1);
  SafeArrayDestroy(numbers);
}

TEST(SplitStringArray, AbsentTextOrArrayPointer) {
  SAFEARRAY* array = string_array({"kept"});
  SAFEARRAY* argument = array;
  EXPECT_EQ(KSTR_SplitString(nullptr, ",", &argument), -1);
  EXPECT_EQ(elements_of(array), (Elements{"kept"}));
  SafeArrayDestroy(array);

  // With no text, no array is created either, and the caller's variable stays null.
  SAFEARRAY* none = nullptr;
  EXPECT_EQ(KSTR_SplitString(nullptr, ",", &none), -1);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(KSTR_SplitString("a,b", ",", nullptr), -1);
}

}  // namespace
