// Safe arrays of byte-length automation strings for the splitter tests:
// made from texts, and read back as texts.
#ifndef TESTS_HOST_SERVICES_STRING_ARRAYS_H
#define TESTS_HOST_SERVICES_STRING_ARRAYS_H

#include <string>
#include <vector>

#include "platform/automation.h"

using Elements = std::vector<std::string>;

// The bytes of every element of a one-dimensional, zero-based string array;
// a failure is reported when the array is not one.
Elements elements_of(SAFEARRAY* array);

// A string array with lower bound `lower` holding the texts.
SAFEARRAY* string_array(const Elements& texts, LONG lower = 0);

#endif  // TESTS_HOST_SERVICES_STRING_ARRAYS_H
