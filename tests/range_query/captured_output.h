// Captures what the library prints to standard output and standard error
// while it is alive (or until finish()).
#ifndef TESTS_RANGE_QUERY_CAPTURED_OUTPUT_H
#define TESTS_RANGE_QUERY_CAPTURED_OUTPUT_H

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

#endif  // TESTS_RANGE_QUERY_CAPTURED_OUTPUT_H
