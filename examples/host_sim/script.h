// Session scripts: one export call per line, as the export name followed by
// its input arguments: "text" (with the escapes \" \\ \t \n \r \xHH), NULL (a
// null text) or a signed 32-bit integer. Output buffers are not written: the
// simulator supplies them. Lines that start with # are comments.
#ifndef EXAMPLES_HOST_SIM_SCRIPT_H
#define EXAMPLES_HOST_SIM_SCRIPT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host_sim {

struct Argument {
  enum class Kind { text, null, integer };
  Kind kind = Kind::null;
  std::string text;
  int32_t integer = 0;
};

struct Call {
  std::string name;
  std::vector<Argument> arguments;
};

// The parsed call of one line, or a description of what is wrong with it.
struct ParsedLine {
  Call call;
  std::string error;
};

// True for a line that holds no call: blank, or a comment.
bool is_blank(std::string_view line);
bool is_comment(std::string_view line);

ParsedLine parse_call(std::string_view line);

// The bytes between double quotes, with the escapes the scripts use, so that
// every output line is printable ASCII whatever the bytes were.
std::string quoted(std::string_view bytes);

// An argument as a script writes it.
std::string written(const Argument& argument);

// name(argument, argument, ...)
std::string written(const Call& call);

}  // namespace host_sim

#endif  // EXAMPLES_HOST_SIM_SCRIPT_H
