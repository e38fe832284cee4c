/*
 * Diverts standard output and standard error into a scratch file while a call runs, then reads
 * back what arrived. begin() comes before end(), which restores the descriptors that begin()
 * saved. A file-level pointer marks the running collection, so that print_own_line() can ask
 * whether the last text ended its line.
 */
#include "examples/host_sim/output.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#define dup _dup
#define dup2 _dup2
#define close _close
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace host_sim {

namespace {

// A file for the collected output that disappears when it is closed.
std::FILE* open_scratch_file() {
#if defined(_WIN32)
  // The runtime's tmpfile() writes to the root of the drive: use the
  // user's temporary directory instead.
  wchar_t directory[MAX_PATH + 1], path[MAX_PATH + 1];
  DWORD length = GetTempPathW(MAX_PATH + 1, directory);
  if (length == 0 || length > MAX_PATH || GetTempFileNameW(directory, L"hsm", 0, path) == 0) return nullptr;
  return _wfopen(path, L"w+bD");
#else
  return std::tmpfile();
#endif
}

// The collection under way, if any.
CallOutput* collecting = nullptr;

}  // namespace

void use_plain_output() {
#if defined(_WIN32)
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}

void print_line(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

void print_own_line(const std::string& line) {
  if (collecting && !collecting->at_line_start()) std::fputc('\n', stdout);
  print_line(line);
}

CallOutput::CallOutput() : file_(open_scratch_file()) {}

CallOutput::~CallOutput() {
  if (file_) std::fclose(file_);
}

void CallOutput::begin() {
  if (!file_) return;
  std::fflush(stdout);
  std::fflush(stderr);
  // The file serves one collection after another: new text goes behind the old, and start_ marks
  // where it begins.
  std::fseek(file_, 0, SEEK_END);
  start_ = std::ftell(file_);
  saved_stdout_ = dup(fileno(stdout));
  saved_stderr_ = dup(fileno(stderr));
  // Either both streams are diverted or neither; saved_stdout_ at -1 then makes end() return an
  // empty string.
  if (saved_stdout_ < 0 || saved_stderr_ < 0) {
    if (saved_stdout_ >= 0) close(saved_stdout_);
    if (saved_stderr_ >= 0) close(saved_stderr_);
    saved_stdout_ = saved_stderr_ = -1;
    return;
  }
  // Both descriptors now share the file's one write position, so texts from the two streams follow
  // each other instead of overwriting.
  dup2(fileno(file_), fileno(stdout));
  dup2(fileno(file_), fileno(stderr));
  collecting = this;
}

std::string CallOutput::end() {
  if (saved_stdout_ < 0) return {};
  // Flushing comes before the descriptors are restored, or text still buffered would reach the
  // real streams.
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(saved_stdout_, fileno(stdout));
  dup2(saved_stderr_, fileno(stderr));
  close(saved_stdout_);
  close(saved_stderr_);
  saved_stdout_ = saved_stderr_ = -1;
  collecting = nullptr;

  std::string text;
  std::fseek(file_, start_, SEEK_SET);
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) text.append(chunk, n);
  return text;
}

bool CallOutput::at_line_start() {
  std::fflush(stdout);
  std::fflush(stderr);
  std::fseek(file_, 0, SEEK_END);
  if (std::ftell(file_) <= start_) return true;
  // Reading the last byte leaves the shared position at the end again, ready for the next write.
  std::fseek(file_, -1, SEEK_END);
  return std::fgetc(file_) == '\n';
}

}  // namespace host_sim
