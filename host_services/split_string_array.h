// The array splitter of KSTR_SplitString: a whole text into a one-dimensional,
// zero-based safe array of automation strings. Every separator ends an
// element, so neighbouring separators make empty elements; a separator that
// ends the text makes none. Each element holds its token's bytes unconverted
// (a byte-length automation string).
#ifndef HOST_SERVICES_SPLIT_STRING_ARRAY_H
#define HOST_SERVICES_SPLIT_STRING_ARRAY_H

#include <cstdint>

#include "host_services/separator_set.h"
#include "kstr_platform_types.h"

// Results besides the number of elements.
enum SplitArrayFailure : int32_t {
  split_array_unusable = -1,  // null text, or an array of other than one dimension or of no strings
  split_array_not_created = -2,
  split_array_not_resized = -3,
  split_array_element_unread = -4,
  split_array_string_not_made = -5,
  split_array_element_not_stored = -6,
};

// Fills *array, created when it is null, with the tokens of the text; the
// text is not changed. A failure stops at its step and undoes nothing: the
// array stays the caller's.
int32_t split_into_array(const char* text, const SeparatorSet& separators, SAFEARRAY** array);

#endif  // HOST_SERVICES_SPLIT_STRING_ARRAY_H
