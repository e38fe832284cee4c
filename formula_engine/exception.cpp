/*
 * Formats the place of failure into a fixed buffer, cutting long text, and throws by value.
 */
#include "formula_engine/exception.h"

#include <cstdio>

void throw_exception(int32_t code, const char* file, const char* fn, int line) {
  Exception exception{};
  exception.code = code;
  std::snprintf(exception.text, sizeof exception.text, "file: %s  fn: %s  line: %d", file, fn, line);
  throw exception;
}
