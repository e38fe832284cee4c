// The simulator's standard output, shared with the libraries it loads.
#ifndef EXAMPLES_HOST_SIM_OUTPUT_H
#define EXAMPLES_HOST_SIM_OUTPUT_H

#include <string>

namespace host_sim {

// Makes standard output unbuffered, so that the lines of the simulator and
// the diagnostics that the libraries print on either stream appear in the
// order they were written, and, on Windows, binary, so that a session prints
// the same bytes on both platforms.
void use_plain_output();

void print_line(const std::string& line);

}  // namespace host_sim

#endif  // EXAMPLES_HOST_SIM_OUTPUT_H
