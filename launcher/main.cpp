// Bramblet: opens the installation workbook that lies beside the program.
// The command interpreter is started detached on the workbook's path and
// hands it to the program associated with it; the launcher ends at once.
// The runtime joins the arguments with blanks into the interpreter's command
// line: /C ""<directory>install_addin.xls"".
#include <cerrno>
#include <cstdio>

#include "launcher/workbook_path.h"
#include "platform/process_start.h"

int main(int argc, char** argv) {
  const std::string command = interpreter_command(argc > 0 && argv[0] != nullptr ? argv[0] : "");
  if (_spawnlp(_P_DETACH, "cmd", "cmd", "/C", command.c_str(), nullptr) == -1)
    std::printf("Error:%u: Unable to start Bramblet...please contact %s\n", static_cast<unsigned>(errno),
                KSTR_SUPPORT_CONTACT);
  return 0;
}
