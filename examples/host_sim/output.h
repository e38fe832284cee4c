// The simulator's standard output, which it shares with the libraries it
// loads: their diagnostics and the simulator's lines go to the same streams.
#ifndef EXAMPLES_HOST_SIM_OUTPUT_H
#define EXAMPLES_HOST_SIM_OUTPUT_H

#include <cstdio>
#include <string>

namespace host_sim {

// Makes standard output and standard error unbuffered, so that the lines of the simulator and
// the diagnostics that the libraries print on either stream keep the order
// in which they were written, and, on Windows, binary, so that a session
// prints the same bytes on both platforms.
void use_plain_output();

void print_line(const std::string& line);

// Prints the line on a line of its own, also after text that a library
// printed without ending its line during the call being collected.
void print_own_line(const std::string& line);

// Collects what is printed on standard output and standard error while one
// export runs, so that the simulator can print it below the call, in the
// order it was written. When no file can be made for it, nothing is
// collected and the output goes straight to the streams.
class CallOutput {
 public:
  CallOutput();
  ~CallOutput();
  CallOutput(const CallOutput&) = delete;
  CallOutput& operator=(const CallOutput&) = delete;

  void begin();
  // Restores the streams and hands out what was printed since begin().
  std::string end();

  // Whether the text collected since begin() is empty or ends a line.
  bool at_line_start();

 private:
  std::FILE* file_ = nullptr;
  long start_ = 0;
  int saved_stdout_ = -1;
  int saved_stderr_ = -1;
};

}  // namespace host_sim

#endif  // EXAMPLES_HOST_SIM_OUTPUT_H
