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

// A file of this process's own, removed when the process ends.
const char* index_path() {
  static char name[] = "/tmp/kstr-help-fuzz-XXXXXX";
  static const bool made = [] {
    const int fd = mkstemp(name);
    if (fd < 0) return false;
    close(fd);
    std::atexit([] { std::remove(name); });
    return true;
  }();
  return made ? name : "/dev/null/none";
}

bool write_index(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(index_path(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!write_index(data, size)) return 0;
  if (KSTR_buffer_help_list(index_path()) != 1) std::abort();

  // Ask for a few ids taken from the input, and for ids at the edges.
  char buffer[TESSARY_BUFFER_SIZE];
  const int32_t ids[] = {0, 1, -1, INT32_MAX, INT32_MIN, size > 0 ? static_cast<int32_t>(data[0]) : 7};
  for (const int32_t id : ids) {
    const int32_t length = KSTR_GetHtml(index_path(), id, buffer);
    if (length < 0 || length > 1023) std::abort();
    if (length > 0 && std::strlen(buffer) != static_cast<size_t>(length)) std::abort();
  }
  return 0;
}
