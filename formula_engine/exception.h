// Exception: the exception of the formula engine's argument and allocation
// failures.
//
// It carries a code and a text naming the throwing source unit and line. It
// is thrown by value through throw_exception() and caught only by the
// catch-all handlers of the exports (frame/export_guard.h). The engine
// throws two other things: resolution gives up with ResolutionRefused
// (resolve_formula.h), and check_condition throws a text literal.
//
// Allocation failure: a Formula, RangeItem or Dependency that cannot be
// allocated is Exception ERR_NO_MEMORY; every other failed allocation passes
// as std::bad_alloc. The export guard answers -1 for both.
#ifndef FORMULA_ENGINE_EXCEPTION_H
#define FORMULA_ENGINE_EXCEPTION_H

#include <cstdint>

#include "frame/limits.h"

enum ExceptionCode : int32_t {
  ERR_NULL_ARGUMENT = 5001,  // a required text argument is absent
  ERR_NAME_TOO_LONG = 5002,  // a scope is too long
  ERR_NO_MEMORY = 5003,      // a record of the formula engine cannot be allocated
};

class Exception {
 public:
  int32_t code;
  char text[exception_text_size];
};

// Formats "file: %s  fn: %s  line: %d" and throws Exception{code, text}.
[[noreturn]] void throw_exception(int32_t code, const char* file, const char* fn, int line);

#endif  // FORMULA_ENGINE_EXCEPTION_H
