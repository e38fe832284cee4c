/*
 * Converts narrow text in two passes, one that measures and one that fills, and frees the result
 * when its owner is destroyed.
 */
#include "range_query/callback_string.h"

#include <new>
#include <stdexcept>

#include "platform/automation.h"
#include "platform/code_page.h"

CallbackString::~CallbackString() { SysFreeString(text_); }

CallbackString to_bstr(const char* text) {
  if (!text) text = "";
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (length <= 0) throw std::runtime_error("text cannot be converted from the ANSI code page");
  // The length already counts the NUL, because -1 was passed as the input size.
  BSTR converted = SysAllocStringLen(nullptr, static_cast<UINT>(length));
  if (!converted) throw std::bad_alloc();
  MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, converted, length);
  return CallbackString(converted);
}
