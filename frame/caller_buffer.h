// Text results of the exports of Tessary.
//
// Every text result goes into a caller buffer of caller_buffer_size bytes.
// There are two ways of returning one:
//   refusing: a text longer than caller_text_limit is not copied; the result is -2;
//   cutting:  the first caller_text_limit characters are copied; the result is
//             never -2.
// Both return the length of the text now in the buffer, and -1 for a null
// buffer (nothing is written).
#ifndef FRAME_CALLER_BUFFER_H
#define FRAME_CALLER_BUFFER_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frame/limits.h"

// Copies src up to its NUL but at most n characters, zero-fills the rest of
// the n bytes of dst, and writes a NUL at dst[n-1]; returns dst.
char* copy_to_caller_buffer(char* dst, const char* src, std::size_t n);

int32_t return_text_refusing(char* buffer, std::string_view text);
int32_t return_text_cutting(char* buffer, std::string_view text);

// A list whose walk stopped as soon as it passed the caller's limit
// (complete false) is refused with -2 and the buffer untouched; a complete
// one is returned refusing. A null buffer answers -1 either way.
int32_t return_list_refusing(bool complete, char* buffer, std::string_view text);

#endif  // FRAME_CALLER_BUFFER_H
