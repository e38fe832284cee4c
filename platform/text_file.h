// The runtime's opening of a text file for reading: fopen(path, "r").
//
// On Windows the runtime's own, which cannot open a directory. On Linux the
// runtime opens a directory as well, and only its first read fails; the
// project's own refuses a directory (errno EISDIR), so that both answer
// alike.
#ifndef PLATFORM_TEXT_FILE_H
#define PLATFORM_TEXT_FILE_H

#include <cstdio>

#if defined(_WIN32)

inline std::FILE* open_text_file(const char* path) { return std::fopen(path, "r"); }

#else

// The file at `path`, open for reading, or null with errno set.
std::FILE* open_text_file(const char* path);

#endif

#endif  // PLATFORM_TEXT_FILE_H
