// Started by the process-start tests: writes its arguments after the
// first, one per line, into the file "spawned.txt" beside itself, so a test
// sees which copy of the program ran and what it was given.
#include <filesystem>
#include <fstream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

std::filesystem::path own_path() {
  char buffer[4096] = {};
#if defined(_WIN32)
  GetModuleFileNameA(nullptr, buffer, sizeof buffer - 1);
#else
  if (readlink("/proc/self/exe", buffer, sizeof buffer - 1) < 0) return {};
#endif
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  std::ofstream marker(own_path().parent_path() / "spawned.txt.part");
  for (int i = 1; i < argc; ++i) marker << argv[i] << '\n';
  marker.close();
  // Appears whole, so a test that polls for it never reads half of it.
  std::filesystem::rename(own_path().parent_path() / "spawned.txt.part", own_path().parent_path() / "spawned.txt");
  return 0;
}
