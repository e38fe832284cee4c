#include "host_services/split_string_array.h"

#include <cstring>

#include "platform/automation.h"

namespace {

// One element per separator and one more, but none behind a separator that
// ends the text; the empty text has one (empty) element.
ULONG count_elements(const char* text, std::size_t length, const SeparatorSet& separators) {
  ULONG count = 1;
  for (std::size_t i = 0; i < length; ++i)
    if (separators.contains(text[i])) ++count;
  if (length > 0 && separators.contains(text[length - 1])) --count;
  return count;
}

// Makes *array a one-dimensional array of strings with `count` elements and
// lower bound 0; 0 when it is, else the failure.
int32_t prepare_array(SAFEARRAY** array, ULONG count) {
  SAFEARRAYBOUND bound{count, 0};
  if (*array == nullptr) {
    SAFEARRAY* created = SafeArrayCreate(VT_BSTR, 1, &bound);
    if (created == nullptr) return split_array_not_created;
    *array = created;
    return 0;
  }
  VARTYPE element_type = VT_EMPTY;
  if (SafeArrayGetDim(*array) != 1 || FAILED(SafeArrayGetVartype(*array, &element_type)) || element_type != VT_BSTR)
    return split_array_unusable;
  if (FAILED(SafeArrayRedim(*array, &bound))) return split_array_not_resized;
  return 0;
}

// Replaces element `index` with the bytes of the token; 0 or the failure.
int32_t store_token(SAFEARRAY* array, LONG index, const char* token, std::size_t length) {
  BSTR previous = nullptr;
  if (FAILED(SafeArrayGetElement(array, &index, &previous))) return split_array_element_unread;
  SysFreeString(previous);

  BSTR element = SysAllocStringByteLen(token, static_cast<UINT>(length));
  if (element == nullptr) return split_array_string_not_made;
  const HRESULT stored = SafeArrayPutElement(array, &index, element);
  SysFreeString(element);
  return FAILED(stored) ? split_array_element_not_stored : 0;
}

}  // namespace

int32_t split_into_array(const char* text, const SeparatorSet& separators, SAFEARRAY** array) {
  if (text == nullptr || array == nullptr) return split_array_unusable;

  const ULONG count = count_elements(text, std::strlen(text), separators);
  if (const int32_t failure = prepare_array(array, count); failure != 0) return failure;

  const char* cursor = text;
  for (ULONG i = 0; i < count; ++i) {
    const std::size_t length = separators.span_token(cursor);
    if (const int32_t failure = store_token(*array, static_cast<LONG>(i), cursor, length); failure != 0) return failure;
    cursor += length;
    if (*cursor != '\0') ++cursor;  // one separator only
  }
  return static_cast<int32_t>(count);
}
