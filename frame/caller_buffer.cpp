#include "frame/caller_buffer.h"

#include <algorithm>
#include <cstring>

#include "include/tessary.h"

static_assert(caller_buffer_size == TESSARY_BUFFER_SIZE);

namespace {

// copy_to_caller_buffer over a text that need not end with a NUL: the text
// counts up to its first NUL, like the NUL-terminated source of the copy.
int32_t fill_caller_buffer(char* dst, std::string_view text, std::size_t n) {
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  const std::size_t copied = std::min(text.size(), n);
  std::memcpy(dst, text.data(), copied);
  std::memset(dst + copied, 0, n - copied);
  dst[n - 1] = '\0';
  return static_cast<int32_t>(std::strlen(dst));
}

}  // namespace

char* copy_to_caller_buffer(char* dst, const char* src, std::size_t n) {
  fill_caller_buffer(dst, std::string_view(src, strnlen(src, n)), n);
  return dst;
}

int32_t return_text_refusing(char* buffer, std::string_view text) {
  if (buffer == nullptr) return -1;
  if (text.size() > caller_text_limit) return -2;
  return fill_caller_buffer(buffer, text, caller_buffer_size);
}

int32_t return_text_cutting(char* buffer, std::string_view text) {
  if (buffer == nullptr) return -1;
  return fill_caller_buffer(buffer, text, caller_buffer_size);
}

int32_t return_list_refusing(bool complete, char* buffer, std::string_view text) {
  if (!complete && buffer != nullptr) return -2;
  return return_text_refusing(buffer, text);
}
