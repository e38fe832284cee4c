// The automation strings that the library passes to the host's callbacks.
#ifndef RANGE_QUERY_CALLBACK_STRING_H
#define RANGE_QUERY_CALLBACK_STRING_H

#include "kstr_platform_types.h"

// An automation string owned by the library for one callback: released
// when the callback has returned and this goes out of scope.
class CallbackString {
 public:
  explicit CallbackString(BSTR text) : text_(text) {}
  ~CallbackString();
  CallbackString(const CallbackString&) = delete;
  CallbackString& operator=(const CallbackString&) = delete;

  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

// The narrow text converted from the ANSI code page, its terminating NUL
// included: "abc" becomes a string of length 4 whose last character is zero.
// A null text is taken as the empty text.
CallbackString to_bstr(const char* text);

#endif  // RANGE_QUERY_CALLBACK_STRING_H
