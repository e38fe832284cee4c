// The deployable libraries, stripped: each loads the way the host loads it
// and finds every name of its export table by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/dynamic_library.h"

namespace {

// The names listed in the *.txt files of a directory, one per line; "#"
// begins a comment.
std::vector<std::string> listed_exports(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream list(entry.path());
    for (std::string line; std::getline(list, line);) {
      line = line.substr(0, line.find('#'));
      const std::size_t first = line.find_first_not_of(" \t\r");
      if (first == std::string::npos) continue;
      names.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
    }
  }
  return names;
}

TEST(DeployedLibraries, LoadAndExportEveryListedName) {
  for (const char* library_name : {"Tessary", "Vandor"}) {
    SCOPED_TRACE(library_name);
    const std::vector<std::string> names = listed_exports(std::filesystem::path(EXPORT_LISTS) / library_name);
    ASSERT_FALSE(names.empty());
    DynamicLibrary library(std::string(DIST_DIR) + "/" + library_name + ".dll");
    ASSERT_TRUE(library.loaded()) << library.error();
    for (const std::string& name : names) EXPECT_NE(library.function<void (*)()>(name.c_str()), nullptr) << name;
  }
}

}  // namespace
