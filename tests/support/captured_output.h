// Captures what the code under test prints to standard output and standard
// error while it is alive (or until finish()).
#ifndef TESTS_SUPPORT_CAPTURED_OUTPUT_H
#define TESTS_SUPPORT_CAPTURED_OUTPUT_H

#include <gtest/gtest.h>

#include <string>

class CapturedOutput {
 public:
  CapturedOutput() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
  }
  ~CapturedOutput() { finish(); }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  void finish() {
    if (finished_) return;
    err_ = testing::internal::GetCapturedStderr();
    out_ = testing::internal::GetCapturedStdout();
    finished_ = true;
  }
  const std::string& out() {
    finish();
    return out_;
  }
  const std::string& err() {
    finish();
    return err_;
  }

 private:
  bool finished_ = false;
  std::string out_, err_;
};

// What work answers, with what it prints kept off the test output (the
// parse error lines of a text that does not parse, say).
template <typename Work>
auto quietly(Work&& work) {
  CapturedOutput output;
  return work();
}

#endif  // TESTS_SUPPORT_CAPTURED_OUTPUT_H
