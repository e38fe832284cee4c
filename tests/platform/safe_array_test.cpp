/*
 * Checks the SAFEARRAY functions reached through platform/automation.h: shape, element ownership,
 * redimensioning and refused arguments. The string tests build an array, write and read it through
 * helpers that release their own strings, and compare a census of live strings taken before the
 * array existed. What the census then counts belongs to the array alone, so a lost or doubled
 * release shows as a wrong number. Where the census cannot count, the value checks still run.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/automation.h"
#include "tests/platform/ole_text.h"
#include "tests/platform/string_census.h"

namespace {

// The bound takes the element count first and the lower bound second, so (10, 1) covers the
// indices 1 to 10.
SAFEARRAY* make_bstr_array(ULONG count, LONG lower_bound = 0) {
  SAFEARRAYBOUND bound{count, lower_bound};
  return SafeArrayCreate(VT_BSTR, 1, &bound);
}

void put_text(SAFEARRAY* array, LONG index, const std::string& bytes) {
  // Allocated by byte length, so text of an odd number of bytes survives unchanged. The array
  // stores a copy, which is why this string is freed here after the put.
  BSTR text = SysAllocStringByteLen(bytes.data(), UINT(bytes.size()));
  ASSERT_EQ(SafeArrayPutElement(array, &index, text), S_OK);
  SysFreeString(text);
}

// The bytes of element `index`, read through the copy the array hands out;
// "<null>" for an empty element.
std::string text_at(SAFEARRAY* array, LONG index) {
  // Starts as null so that an element never written can be told apart from a stored empty string,
  // which comes back non-null with length 0.
  BSTR copy = nullptr;
  if (SafeArrayGetElement(array, &index, &copy) != S_OK) return "<error>";
  if (copy == nullptr) return "<null>";
  std::string bytes(reinterpret_cast<const char*>(copy), SysStringByteLen(copy));
  SysFreeString(copy);
  return bytes;
}

TEST(SafeArray, CreateDescribesItsShapeAndStartsEmpty) {
  SAFEARRAY* array = make_bstr_array(10, 1);
  ASSERT_NE(array, nullptr);
  VARTYPE type = VT_EMPTY;
  // Neither start value is an expected bound, so a call that reports success without writing its
  // result is noticed.
  LONG lower = -1, upper = -1;
  EXPECT_EQ(SafeArrayGetDim(array), 1u);
  EXPECT_EQ(SafeArrayGetVartype(array, &type), S_OK);
  EXPECT_EQ(type, VT_BSTR);
  EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 10);
  EXPECT_EQ(text_at(array, 1), "<null>");
  EXPECT_EQ(text_at(array, 10), "<null>");
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, ElementsAreCopiesInBothDirections) {
  StringCensus census;
  SAFEARRAY* array = make_bstr_array(2);
  // Three bytes are no whole number of wide characters; a copy made by character count would lose
  // or add a byte.
  const std::string odd_bytes = "a\x80z";  // byte-length text, odd length
  put_text(array, 0, odd_bytes);
  put_text(array, 1, "");
  // The empty text counts too: it is a string of length 0, not a null element.
  census.expect_change(2, "the array keeps its own copies");

  EXPECT_EQ(text_at(array, 0), odd_bytes);
  EXPECT_EQ(text_at(array, 1), "");
  census.expect_change(2, "each copy handed out was released by its reader");

  LONG index = 0;
  BSTR first = nullptr, second = nullptr;
  ASSERT_EQ(SafeArrayGetElement(array, &index, &first), S_OK);
  ASSERT_EQ(SafeArrayGetElement(array, &index, &second), S_OK);
  // Compares the pointers, not the texts: each reader owns its copy and must free it, as the next
  // two lines do.
  EXPECT_NE(first, second) << "every read hands out a new string";
  SysFreeString(first);
  SysFreeString(second);

  put_text(array, 0, "replaced");
  EXPECT_EQ(text_at(array, 0), "replaced");
  census.expect_change(2, "a put releases the previous element");

  // The put drops "replaced" and allocates an empty string in its place, so the count stays at
  // two.
  ASSERT_EQ(SafeArrayPutElement(array, &index, nullptr), S_OK);
  EXPECT_EQ(text_at(array, 0), "") << "a null string is stored as an empty one";
  census.expect_change(2, "the empty string is the array's own");

  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  census.expect_change(0, "destroy releases the elements");
}

TEST(SafeArray, RedimensionReleasesCutElementsAndAddsEmptyOnes) {
  StringCensus census;
  SAFEARRAY* array = make_bstr_array(10);
  for (LONG i = 0; i < 10; ++i) put_text(array, i, "element " + std::to_string(i));
  census.expect_change(10, "ten elements stored");

  // Keeps the indices 0 to 2; index 3 is the first one refused afterwards.
  SAFEARRAYBOUND three{3, 0};
  ASSERT_EQ(SafeArrayRedim(array, &three), S_OK);
  census.expect_change(3, "redimensioning from 10 to 3 releases 7 strings");
  LONG upper = -1, index = 3;
  BSTR unused = nullptr;
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(upper, 2);
  EXPECT_EQ(SafeArrayGetElement(array, &index, &unused), DISP_E_BADINDEX);
  EXPECT_EQ(text_at(array, 2), "element 2");

  // Growing back must not bring the old "element 3" and "element 4" back: the added places are
  // empty and hold no string.
  SAFEARRAYBOUND five{5, 0};
  ASSERT_EQ(SafeArrayRedim(array, &five), S_OK);
  EXPECT_EQ(text_at(array, 0), "element 0");
  EXPECT_EQ(text_at(array, 3), "<null>");
  EXPECT_EQ(text_at(array, 4), "<null>");

  // Two elements from index 7 on: positions 0 and 1 become 7 and 8. The cut releases "element 2",
  // while the two empty places had nothing to release.
  SAFEARRAYBOUND moved{2, 7};
  ASSERT_EQ(SafeArrayRedim(array, &moved), S_OK);
  LONG lower = -1;
  EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
  EXPECT_EQ(lower, 7);
  EXPECT_EQ(text_at(array, 7), "element 0") << "a new lower bound renumbers the elements";
  census.expect_change(2, "two elements left");

  // With no elements left the array itself still exists and still has to be destroyed.
  SAFEARRAYBOUND none{0, 0};
  ASSERT_EQ(SafeArrayRedim(array, &none), S_OK);
  census.expect_change(0, "no elements left");
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, TwoDimensionsAddressEveryCellAndRedimensionTheLast) {
  // The first dimension runs from 0 to 1 and the second from 1 to 3. Different sizes and lower
  // bounds make swapped dimensions show.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 1}};
  SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetDim(array), 2u);
  LONG lower = -1, upper = -1;
  EXPECT_EQ(SafeArrayGetLBound(array, 2, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 2, &upper), S_OK);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 3);

  for (LONG i = 0; i < 2; ++i) {
    for (LONG j = 1; j <= 3; ++j) {
      LONG indices[2] = {i, j};
      // Gives 1, 2, 3 and 11, 12, 13: each cell has its own value, so a cell moved by the
      // redimensioning is recognised.
      LONG value = 10 * i + j;
      ASSERT_EQ(SafeArrayPutElement(array, indices, &value), S_OK);
    }
  }
  // A redimension takes a single bound, applied to the last dimension, which shrinks from 1..3 to
  // 1..2.
  SAFEARRAYBOUND two{2, 1};
  ASSERT_EQ(SafeArrayRedim(array, &two), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(upper, 1) << "the first dimension keeps its bounds";
  for (LONG i = 0; i < 2; ++i) {
    for (LONG j = 1; j <= 2; ++j) {
      LONG indices[2] = {i, j};
      LONG value = -1;
      ASSERT_EQ(SafeArrayGetElement(array, indices, &value), S_OK);
      EXPECT_EQ(value, 10 * i + j) << i << "," << j;
    }
  }
  LONG cut[2] = {0, 3};
  LONG value = 0;
  EXPECT_EQ(SafeArrayGetElement(array, cut, &value), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, RefusesBadIndicesAndArguments) {
  SAFEARRAY* array = make_bstr_array(3);
  BSTR element = nullptr;
  LONG value = 0;
  // The nearest indices on either side of the valid range 0 to 2.
  for (LONG index : {-1, 3}) {
    EXPECT_EQ(SafeArrayGetElement(array, &index, &element), DISP_E_BADINDEX) << index;
    EXPECT_EQ(SafeArrayPutElement(array, &index, nullptr), DISP_E_BADINDEX) << index;
  }
  // Dimensions are numbered from 1, so a one-dimensional array has neither a dimension 0 nor a
  // dimension 2.
  EXPECT_EQ(SafeArrayGetLBound(array, 0, &value), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetUBound(array, 2, &value), DISP_E_BADINDEX);

  LONG index = 0;
  SAFEARRAYBOUND bound{1, 0};
  VARTYPE type;
  // A null array has two exceptions to E_INVALIDARG here: the dimension count is simply 0, and
  // destroying it succeeds.
  EXPECT_EQ(SafeArrayGetDim(nullptr), 0u);
  EXPECT_EQ(SafeArrayGetElement(nullptr, &index, &element), E_INVALIDARG);
  EXPECT_EQ(SafeArrayPutElement(nullptr, &index, nullptr), E_INVALIDARG);
  EXPECT_EQ(SafeArrayRedim(nullptr, &bound), E_INVALIDARG);
  EXPECT_EQ(SafeArrayRedim(array, nullptr), E_INVALIDARG);
  EXPECT_EQ(SafeArrayGetLBound(nullptr, 1, &value), E_INVALIDARG);
  EXPECT_EQ(SafeArrayGetVartype(nullptr, &type), E_INVALIDARG);
  EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

}  // namespace
