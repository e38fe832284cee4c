// OLECHAR text for tests: OLECHAR is char16_t on Linux and the system's
// 16-bit wide character on Windows, so literals are built from ASCII.
#ifndef TESTS_PLATFORM_OLE_TEXT_H
#define TESTS_PLATFORM_OLE_TEXT_H

#include <string>
#include <string_view>

#include "platform/automation.h"

using OleString = std::basic_string<OLECHAR>;

inline OleString ole(std::string_view ascii) { return OleString(ascii.begin(), ascii.end()); }

inline OleString text_of(BSTR bstr) { return OleString(bstr, SysStringLen(bstr)); }

#endif  // TESTS_PLATFORM_OLE_TEXT_H
