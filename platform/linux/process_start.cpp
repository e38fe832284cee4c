// Detached start of a program on Linux. A middle process puts the program
// into a session of its own and ends at once, so the program is never a
// child of the caller; the caller reaps only the middle process. A pipe
// that closes on exec tells the caller whether the program started, or
// carries the errno of the failed start.
#include "platform/process_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool is_executable_file(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file to run for `name`: the name itself when it holds a directory;
// otherwise the first executable file of that name in the current
// directory, then in the directories of PATH (an empty entry meaning the
// current directory).
std::optional<std::string> locate(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return std::string(name);
  if (const std::string here = "./" + std::string(name); is_executable_file(here)) return here;
  const char* search_path = std::getenv("PATH");
  if (search_path == nullptr) return std::nullopt;
  std::string_view rest = search_path;
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view directory = rest.substr(0, colon);
    std::string candidate = (directory.empty() ? std::string(".") : std::string(directory)) + "/" + std::string(name);
    if (is_executable_file(candidate)) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(colon + 1);
  }
}

std::intptr_t fail(int error) {
  errno = error;
  return -1;
}

// Runs in the started program's process: only async-signal-safe calls.
[[noreturn]] void become_program(const char* path, char* const argv[], int report) {
  const int null_device = open("/dev/null", O_RDWR);
  if (null_device >= 0) {
    dup2(null_device, STDIN_FILENO);
    dup2(null_device, STDOUT_FILENO);
    dup2(null_device, STDERR_FILENO);
    if (null_device > STDERR_FILENO) close(null_device);
  }
  execv(path, argv);
  const int error = errno;
  (void)!write(report, &error, sizeof error);
  _exit(127);
}

// Runs in the middle process: only async-signal-safe calls.
[[noreturn]] void start_program(const char* path, char* const argv[], int report) {
  setsid();
  const pid_t program = fork();
  if (program == 0) become_program(path, argv, report);
  if (program < 0) {
    const int error = errno;
    (void)!write(report, &error, sizeof error);
  }
  _exit(0);
}

std::intptr_t start_detached(const std::string& path, std::vector<char*>& argv) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  const pid_t middle = fork();
  if (middle == 0) {
    close(report[0]);
    start_program(path.c_str(), argv.data(), report[1]);
  }
  const int fork_error = errno;
  close(report[1]);
  if (middle < 0) {
    close(report[0]);
    return fail(fork_error);
  }
  // A caller that ignores SIGCHLD has nothing to reap (ECHILD): fine.
  while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  int start_error = 0;
  ssize_t got;
  while ((got = read(report[0], &start_error, sizeof start_error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  return got == ssize_t(sizeof start_error) ? fail(start_error) : 0;
}

}  // namespace

std::intptr_t _spawnlp(int mode, const char* cmdname, const char* arg0, ...) {
  if (mode != _P_DETACH || cmdname == nullptr || arg0 == nullptr) return fail(EINVAL);
  std::vector<char*> argv{const_cast<char*>(arg0)};
  va_list arguments;
  va_start(arguments, arg0);
  while (const char* argument = va_arg(arguments, const char*)) argv.push_back(const_cast<char*>(argument));
  va_end(arguments);
  argv.push_back(nullptr);

  const std::optional<std::string> path = locate(cmdname);
  if (!path) return fail(ENOENT);
  return start_detached(*path, argv);
}
