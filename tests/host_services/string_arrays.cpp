/*
 * Turns vectors of byte strings into safe arrays of automation strings and back, going by byte
 * lengths both ways.
 */
#include "tests/host_services/string_arrays.h"

#include <gtest/gtest.h>

Elements elements_of(SAFEARRAY* array) {
  EXPECT_EQ(SafeArrayGetDim(array), 1u);
  VARTYPE element_type = VT_EMPTY;
  EXPECT_EQ(SafeArrayGetVartype(array, &element_type), S_OK);
  EXPECT_EQ(element_type, VT_BSTR);
  LONG lower = -1, upper = -1;
  EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(lower, 0);
  Elements elements;
  // An empty array has upper bound -1 under lower bound 0, so the loop does not run.
  for (LONG i = lower; i <= upper; ++i) {
    BSTR element = nullptr;
    EXPECT_EQ(SafeArrayGetElement(array, &i, &element), S_OK);
    // The byte length bounds the copy, so embedded zeros and odd lengths survive.
    elements.emplace_back(reinterpret_cast<const char*>(element), SysStringByteLen(element));
    SysFreeString(element);
  }
  return elements;
}

SAFEARRAY* string_array(const Elements& texts, LONG lower) {
  SAFEARRAYBOUND bound{static_cast<ULONG>(texts.size()), lower};
  SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 1, &bound);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    LONG index = lower + static_cast<LONG>(i);
    BSTR text = SysAllocStringByteLen(texts[i].data(), static_cast<UINT>(texts[i].size()));
    EXPECT_EQ(SafeArrayPutElement(array, &index, text), S_OK);
    // The array stored its own copy, so this one is released here.
    SysFreeString(text);
  }
  return array;
}
