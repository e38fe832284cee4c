// The exports that a session can call: all of Tessary and Vandor, each with
// an invoker made from its declared signature (the two that take the host's
// formula record build one from the session's texts). Invoking an export
// checks the script's arguments against the signature, supplies the output
// buffers, calls the export by name in the loaded library and writes its
// result as text.
#ifndef EXAMPLES_HOST_SIM_EXPORTS_H
#define EXAMPLES_HOST_SIM_EXPORTS_H

#include <string>
#include <string_view>
#include <vector>

#include "examples/host_sim/script.h"
#include "tests/support/dynamic_library.h"

namespace host_sim {

enum class Library { tessary, vandor };

const char* library_name(Library library);

// What an export call gave: its result, and after it the contents of its
// output buffer or array, as in 3 "red".
struct Outcome {
  enum class Status { done, not_exported, bad_arguments };
  Status status = Status::done;
  std::string text;
};

// What the host keeps from one call to the next.
struct SessionState {
  // The text that KSTR_split_string cuts up in place; it must stay alive and
  // unchanged until the text's last token has been taken.
  std::vector<char> split_text;
};

// The library, or null when it was not loaded.
using Invoker = Outcome (*)(const DynamicLibrary* library, const char* name, const std::vector<Argument>& arguments,
                            SessionState& state);

struct ExportEntry {
  const char* name;
  Library library;
  Invoker invoke;
};

// The entry of the export with this name, or null.
const ExportEntry* find_export(std::string_view name);

}  // namespace host_sim

#endif  // EXAMPLES_HOST_SIM_EXPORTS_H
