// Opening a text file for reading on Linux, refusing a directory as the
// Windows runtime does.
#include "platform/text_file.h"

#include <sys/stat.h>

#include <cerrno>

std::FILE* open_text_file(const char* path) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return nullptr;
  struct stat status;
  if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    return nullptr;
  }
  return file;
}
