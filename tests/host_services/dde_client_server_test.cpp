// The DDE exports of the built library poking a real DDE server program
// (dde_test_server) in another process, which records what it receives.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tessary.h"
#include "tests/support/tessary_library_test.h"

namespace {

// Build paths are Linux paths; Wine maps the Linux root to drive Z:.
std::string native_path(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// DDE conversations run between top-level windows. A Wine prefix whose
// desktop came up without a window driver cannot create any, and then no
// DDE client or server can work there, whatever the library does.
bool desktop_has_windows() {
  HWND window =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) return false;
  DestroyWindow(window);
  return true;
}

// The server program, serving until a conversation ends or 20 s have passed.
class DdeTestServer {
 public:
  DdeTestServer(const std::string& service, const std::string& topic) {
    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    record_ = std::string(directory) + "kstr_dde_record_" + std::to_string(GetCurrentProcessId()) + ".txt";
    DeleteFileA(ready_file().c_str());
    std::string command =
        "\"" + native_path(DDE_TEST_SERVER) + "\" " + service + " " + topic + " \"" + record_ + "\" 20000";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    started_ =
        CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_) != 0;
    if (started_) CloseHandle(process_.hThread);
  }
  ~DdeTestServer() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hProcess);
    DeleteFileA(record_.c_str());
    DeleteFileA(ready_file().c_str());
  }

  // Waits up to 30 s for the server to serve; false, with the reason, when
  // it does not.
  ::testing::AssertionResult wait_until_serving() const {
    if (!started_) return ::testing::AssertionFailure() << "the server program did not start";
    for (int i = 0; i < 600; ++i) {
      if (GetFileAttributesA(ready_file().c_str()) != INVALID_FILE_ATTRIBUTES) return ::testing::AssertionSuccess();
      DWORD status = 0;
      if (GetExitCodeProcess(process_.hProcess, &status) && status != STILL_ACTIVE)
        return ::testing::AssertionFailure() << "the server stopped with status " << status;
      Sleep(50);
    }
    return ::testing::AssertionFailure() << "the server did not serve within 30 s";
  }

  // The pokes recorded, once the server has stopped.
  std::vector<std::string> pokes() const {
    EXPECT_EQ(WaitForSingleObject(process_.hProcess, 20000), WAIT_OBJECT_0);
    std::vector<std::string> lines;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::string ready_file() const { return record_ + ".ready"; }

  std::string record_;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

class DdeClientWithServer : public TessaryLibraryTest {};

TEST_F(DdeClientWithServer, PokesTheDataWithItsNulAsFormatFive) {
  ASSERT_TRUE(desktop_has_windows()) << "this desktop has no window driver, so it carries no DDE";
  DdeTestServer server("KstrTestService", "Sheet1");
  ASSERT_TRUE(server.wait_until_serving());
  ASSERT_TRUE(library->loaded()) << library->error();
  const auto start = TESSARY_EXPORT(KSTR_DllDdeStart);
  const auto poke = TESSARY_EXPORT(KSTR_DllDdePoke);
  const auto end = TESSARY_EXPORT(KSTR_DllDdeEnd);
  ASSERT_TRUE(start && poke && end);

  EXPECT_EQ(start("KstrTestService", "Sheet1"), 1);
  EXPECT_EQ(poke("R1C1", "abc"), 1);
  EXPECT_EQ(poke("R2C2", ""), 1);
  EXPECT_EQ(end(), 1);

  EXPECT_EQ(server.pokes(), (std::vector<std::string>{"R1C1 5 61626300", "R2C2 5 00"}));
}

}  // namespace
