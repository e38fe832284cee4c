// Row numbers as plain decimal text.
#ifndef RANGE_QUERY_DECIMAL_H
#define RANGE_QUERY_DECIMAL_H

#include <charconv>
#include <cstdint>
#include <string>

inline void append_decimal(std::string& out, int64_t value) {
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

#endif  // RANGE_QUERY_DECIMAL_H
