// host_sim: a console host for Tessary and Vandor. It loads both libraries
// from the paths it is given, as the spreadsheet host does, registers
// Vandor's two callbacks over a small sheet read from a CSV file, and runs
// session scripts of export calls, printing every call with its result.
//
//   host_sim --tessary PATH [--vandor PATH] [--sheet CSV] [--sheet-name NAME]
//            [--workbook NAME] SESSION...
//
// The sessions run in the order of their file names, one process for all,
// each in its own directory, so that the files a session names (a help
// index, say) are found beside it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "examples/host_sim/callbacks.h"
#include "examples/host_sim/exports.h"
#include "examples/host_sim/output.h"
#include "examples/host_sim/script.h"
#include "examples/host_sim/sheet.h"
#include "tests/support/dynamic_library.h"

namespace host_sim {
namespace {

struct Options {
  std::string tessary;
  std::string vandor;
  std::string sheet;
  std::string sheet_name = "Sheet1";
  std::string workbook = "Book1";
  std::vector<std::string> sessions;
};

const char usage[] =
    "usage: host_sim --tessary PATH [--vandor PATH] [--sheet CSV] [--sheet-name NAME] [--workbook NAME] "
    "SESSION...\n";

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    std::string* value = argument == "--tessary"      ? &options.tessary
                         : argument == "--vandor"     ? &options.vandor
                         : argument == "--sheet"      ? &options.sheet
                         : argument == "--sheet-name" ? &options.sheet_name
                         : argument == "--workbook"   ? &options.workbook
                                                      : nullptr;
    if (!value) {
      if (argument.rfind("--", 0) == 0) return std::nullopt;
      options.sessions.push_back(argument);
      continue;
    }
    if (++i == argc) return std::nullopt;
    *value = argv[i];
  }
  if (options.tessary.empty() || options.sessions.empty()) return std::nullopt;
  return options;
}

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The library at path, or null (with a note on standard error) when it
// cannot be loaded: its exports then answer "not exported".
std::unique_ptr<DynamicLibrary> load(const std::string& name, const std::string& path) {
  if (path.empty()) return nullptr;
  // A relative path names a file from the current directory, not one for
  // the loader to search for.
  auto library = std::make_unique<DynamicLibrary>(std::filesystem::absolute(path).string());
  if (library->loaded()) return library;
  std::fprintf(stderr, "host_sim: %s not loaded from %s: %s\n", name.c_str(), path.c_str(), library->error().c_str());
  return nullptr;
}

class Simulator {
 public:
  Simulator(std::unique_ptr<DynamicLibrary> tessary, std::unique_ptr<DynamicLibrary> vandor)
      : tessary_(std::move(tessary)), vandor_(std::move(vandor)) {}

  // Runs one session; false when a line of it is no valid call.
  bool run(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    print_line("== " + name);
    auto text = read_file(path);
    std::error_code error;
    if (text) std::filesystem::current_path(std::filesystem::path(path).parent_path(), error);
    if (!text || error) {
      print_line(name + ": cannot be read");
      return false;
    }
    bool valid = true;
    std::istringstream lines(*text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (is_blank(line) || is_comment(line)) {
        print_line(line);
        continue;
      }
      std::optional<std::string> failure = run_call(line);
      if (failure) {
        print_line(name + ":" + std::to_string(number) + ": " + *failure);
        valid = false;
      }
    }
    return valid;
  }

 private:
  // Runs the call on one line and prints it with its result, as
  //   KSTR_GetAttr("colour") = 3 "red"
  // or, when the call printed something, the call, what it printed and
  // then its result. Says why when the line is no valid call.
  std::optional<std::string> run_call(const std::string& line) {
    ParsedLine parsed = parse_call(line);
    if (!parsed.error.empty()) return parsed.error;
    const ExportEntry* entry = find_export(parsed.call.name);
    if (!entry) return "no such export: " + parsed.call.name;
    const DynamicLibrary* library = entry->library == Library::tessary ? tessary_.get() : vandor_.get();
    output_.begin();
    Outcome outcome = entry->invoke(library, entry->name, parsed.call.arguments, state_);
    std::string printed = output_.end();
    if (outcome.status == Outcome::Status::bad_arguments) return entry->name + (" " + outcome.text);
    std::string result = (outcome.status == Outcome::Status::done ? " = " : ": ") + outcome.text;
    if (printed.empty()) {
      print_line(written(parsed.call) + result);
      return std::nullopt;
    }
    print_line(written(parsed.call));
    if (printed.back() == '\n') printed.pop_back();
    print_line(printed);
    print_line(entry->name + result);
    return std::nullopt;
  }

  std::unique_ptr<DynamicLibrary> tessary_;
  std::unique_ptr<DynamicLibrary> vandor_;
  // Kept for the whole run, as the libraries' own state is.
  SessionState state_;
  CallOutput output_;
};

int run(int argc, char** argv) {
  auto options = parse_options(argc, argv);
  if (!options) {
    std::fputs(usage, stderr);
    return 2;
  }
  Sheet sheet(options->workbook, options->sheet_name);
  if (!options->sheet.empty()) {
    auto csv = read_file(options->sheet);
    if (!csv) {
      std::fprintf(stderr, "host_sim: cannot read the sheet %s\n", options->sheet.c_str());
      return 2;
    }
    sheet.read_csv(*csv);
  }

  auto tessary = load("Tessary", options->tessary);
  auto vandor = load("Vandor", options->vandor);
  if (vandor) {
    // What the host's macros do once after loading Vandor.
    serve_queries(sheet, vandor->function<AddressSetter>("KSTR_setAddrResult"),
                  vandor->function<AnswerSetter>("KSTR_setEvalResult"));
    if (auto set = vandor->function<decltype(&KSTR_Set_GetAddress_Func)>("KSTR_Set_GetAddress_Func"))
      set(address_callback());
    if (auto set = vandor->function<decltype(&KSTR_Set_Eval_String_Func)>("KSTR_Set_Eval_String_Func"))
      set(eval_callback());
  }

  // Every session runs in its own directory: its path is taken from here.
  for (std::string& session : options->sessions) session = std::filesystem::absolute(session).string();
  std::sort(options->sessions.begin(), options->sessions.end(), [](const std::string& a, const std::string& b) {
    return std::filesystem::path(a).filename() < std::filesystem::path(b).filename();
  });
  Simulator simulator(std::move(tessary), std::move(vandor));
  bool valid = true;
  for (const std::string& session : options->sessions) valid = simulator.run(session) && valid;
  return valid ? 0 : 1;
}

}  // namespace
}  // namespace host_sim

int main(int argc, char** argv) {
  host_sim::use_plain_output();
  return host_sim::run(argc, argv);
}
