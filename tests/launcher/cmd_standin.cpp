// A stand-in for the command interpreter: writes the command line it was
// started with, behind its own program name, to cmd-arguments.txt in the
// current directory, written whole under another name and then renamed so
// that a reader never sees half of it.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// The command line behind the program name, which may be quoted.
const char* arguments_of(const char* command_line) {
  const char* at = command_line;
  if (*at == '"') {
    at = std::strchr(at + 1, '"');
    at = at != nullptr ? at + 1 : command_line + std::strlen(command_line);
  } else {
    while (*at != '\0' && *at != ' ' && *at != '\t') ++at;
  }
  while (*at == ' ' || *at == '\t') ++at;
  return at;
}

}  // namespace

int main() {
  std::FILE* record = std::fopen("cmd-arguments.tmp", "wb");
  if (record == nullptr) return 1;
  std::fputs(arguments_of(GetCommandLineA()), record);
  std::fclose(record);
  return MoveFileA("cmd-arguments.tmp", "cmd-arguments.txt") ? 0 : 1;
}
