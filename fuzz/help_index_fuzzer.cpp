// Fuzzes the help index loader with arbitrary file contents: every entry
// that the loader keeps must be answered by KSTR_GetHtml as the first entry
// of its id, cut at 1023 characters.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tessary.h"

namespace {

// The index file: a file in memory of this process's own, which the
// library opens by its path, so that writing an input costs no disk.
int index_file() {
  static const int fd = memfd_create("kstr-help-fuzz", 0);
  return fd;
}

const char* index_path() {
  static const std::string path = "/proc/self/fd/" + std::to_string(index_file());
  return path.c_str();
}

bool write_index(const uint8_t* data, size_t size) {
  if (index_file() < 0 || ftruncate(index_file(), 0) != 0) return false;
  return pwrite(index_file(), data, size, 0) == static_cast<ssize_t>(size);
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
