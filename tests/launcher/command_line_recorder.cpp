// Records how it was started: writes its whole command line to
// command-line.txt in the current directory, written whole under another
// name and then renamed so that a reader never sees half of it. Copied as
// cmd.exe it stands in for the command interpreter; copied as
// install_addin.xls.exe it is what the real interpreter starts for the
// workbook.
#include <windows.h>

#include <cstdio>

int main() {
  std::FILE* record = std::fopen("command-line.tmp", "wb");
  if (record == nullptr) return 1;
  std::fputs(GetCommandLineA(), record);
  std::fclose(record);
  return MoveFileA("command-line.tmp", "command-line.txt") ? 0 : 1;
}
