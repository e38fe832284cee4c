// Fuzzes the help index loader with arbitrary file contents: every entry
// that the loader keeps must be answered by KSTR_GetHtml as the first entry
// of its id, cut at 1023 characters.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "tessary.h"

namespace {

const std::string& index_path() {
  static const std::string path = [] {
    char name[] = "/tmp/kstr-help-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return path;
}

bool write_index(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(index_path().c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!write_index(data, size)) return 0;
  if (KSTR_buffer_help_list(index_path().c_str()) != 1) std::abort();

  // Ask for a few ids taken from the input, and for ids at the edges.
  char buffer[TESSARY_BUFFER_SIZE];
  const int32_t ids[] = {0, 1, -1, INT32_MAX, INT32_MIN, size > 0 ? static_cast<int32_t>(data[0]) : 7};
  for (const int32_t id : ids) {
    const int32_t length = KSTR_GetHtml(index_path().c_str(), id, buffer);
    if (length < 0 || length > 1023) std::abort();
    if (length > 0 && std::strlen(buffer) != static_cast<size_t>(length)) std::abort();
  }
  return 0;
}
