/*
 * Starts a small probe program through _spawnlp and checks where it was found and which arguments
 * it got. The fixture puts one copy in the current directory and one on the search path; the probe
 * leaves a file in the directory it belongs to, which spawned_in waits for and reads. As the
 * current directory and PATH belong to the whole process, the fixture saves them before changing
 * them and puts them back afterwards. The cases outside Windows also cover child processes, failed
 * starts and refused modes.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/process_start.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
unsigned long process_id() { return GetCurrentProcessId(); }
constexpr char path_separator = ';';
void set_search_path(const std::string& value) { _putenv(("PATH=" + value).c_str()); }
#else
unsigned long process_id() { return static_cast<unsigned long>(getpid()); }
constexpr char path_separator = ':';
// The last argument 1 lets setenv replace a PATH that is already set.
void set_search_path(const std::string& value) { setenv("PATH", value.c_str(), 1); }
#endif

// The lines that the probe program wrote in `directory`, waiting for them
// up to 30 s (a loaded machine may take long to start a program); empty when
// it did not run there.
std::string spawned_in(const fs::path& directory) {
  const fs::path marker = directory / "spawned.txt";
  // 600 waits of 50 ms make up the 30 s.
  for (int attempt = 0; attempt < 600 && !fs::exists(marker); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::ifstream file(marker);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Two directories holding a copy of the probe program each, one of them
// the current directory and the other on the search path; everything is
// restored afterwards.
class ProcessStart : public testing::Test {
 protected:
  void SetUp() override {
    const auto name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // One directory per process: several runs of the suite may share a machine.
    root_ = fs::temp_directory_path() / ("kstr_process_start_" + std::to_string(process_id()) + "_" + name);
    // Clears what an earlier run with the same process id may have left, since copy_file fails on
    // an existing target.
    fs::remove_all(root_);
    for (const fs::path& directory : {current(), on_path()}) {
      fs::create_directories(directory);
      fs::copy_file(KSTR_SPAWN_PROBE, directory / fs::path(KSTR_SPAWN_PROBE).filename());
    }
    previous_directory_ = fs::current_path();
    const char* previous_path = std::getenv("PATH");
    previous_path_ = previous_path ? previous_path : "";
    fs::current_path(current());
    // The probe's directory goes in front, and the old path stays behind it so that system
    // programs such as sh are still found.
    set_search_path(on_path().string() + path_separator + previous_path_);
  }
  void TearDown() override {
    // Leaves the directory before deleting it, as Windows does not remove a process's current
    // directory.
    fs::current_path(previous_directory_);
    set_search_path(previous_path_);
    std::error_code ignored;
    // With an error code the call does not throw, so a directory that cannot be removed does not
    // fail the test.
    fs::remove_all(root_, ignored);
  }

  fs::path current() const { return root_ / "current"; }
  fs::path on_path() const { return root_ / "on_path"; }

  fs::path root_;
  fs::path previous_directory_;
  std::string previous_path_;
};

const char* const probe = "kstr_spawn_probe";

TEST_F(ProcessStart, FindsTheProgramInTheCurrentDirectoryFirst) {
  errno = 0;
  // The name is given twice: first as the program to look for, then as its own argument zero. The
  // null pointer ends the list.
  EXPECT_GE(_spawnlp(_P_DETACH, probe, probe, "alpha", "beta", nullptr), 0);
  EXPECT_EQ(spawned_in(current()), "alpha\nbeta\n");
  // Checked only after the wait above, when the started copy has already written its file.
  EXPECT_FALSE(fs::exists(on_path() / "spawned.txt"));
}

TEST_F(ProcessStart, FindsTheProgramAlongTheSearchPath) {
  // With this copy gone, only the one on the search path is left to find.
  fs::remove(current() / fs::path(KSTR_SPAWN_PROBE).filename());
  EXPECT_GE(_spawnlp(_P_DETACH, probe, probe, "gamma", nullptr), 0);
  EXPECT_EQ(spawned_in(on_path()), "gamma\n");
}

TEST_F(ProcessStart, MissingProgramAnswersMinusOneAndEnoent) {
  for (const char* missing : {"kstr_no_such_program", "no_such_directory/kstr_no_such_program"}) {
    // A successful call need not reset errno, so it is cleared to make sure the value comes from
    // this start.
    errno = 0;
    EXPECT_EQ(_spawnlp(_P_DETACH, missing, missing, "/C", nullptr), -1) << missing;
    EXPECT_EQ(errno, ENOENT) << missing;
    EXPECT_EQ(ENOENT, 2);
  }
}

#if !defined(_WIN32)
TEST_F(ProcessStart, LeavesNoChildToTheCallerAndDoesNotWait) {
  const auto start = std::chrono::steady_clock::now();
  // Were the call to wait for the program, the 30 s sleep would break the 20 s limit below.
  ASSERT_EQ(_spawnlp(_P_DETACH, "sh", "sh", "-c", "sleep 30", nullptr), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // With -1 waitpid asks for any child; failing with ECHILD means the caller has none, so it has
  // nothing to reap.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "the started program is no child of the caller";
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(ProcessStart, ReportsAFailedExecAndRefusesOtherModes) {
  const fs::path not_a_program = current() / "plain.txt";
  std::ofstream(not_a_program) << "text\n";
  // Execute permission takes the start past the access check, so it fails on the file's contents
  // with ENOEXEC.
  fs::permissions(not_a_program, fs::perms::owner_all);
  errno = 0;
  EXPECT_EQ(_spawnlp(_P_DETACH, not_a_program.c_str(), "plain.txt", nullptr), -1);
  EXPECT_EQ(errno, ENOEXEC);
  const int wait_mode = 0;
  errno = 0;
  // The probe exists and could be started, so the refusal comes from the mode alone.
  EXPECT_EQ(_spawnlp(wait_mode, probe, probe, nullptr), -1);
  EXPECT_EQ(errno, EINVAL);
}
#endif

}  // namespace
