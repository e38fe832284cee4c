/*
 * Builds the text for the interpreter in three steps: interpreter_command wraps the result of
 * quoted_workbook_path, which appends the fixed workbook name to what directory_part cuts from the
 * program path.
 */
#include "launcher/workbook_path.h"

namespace {

constexpr std::string_view workbook_name = "install_addin.xls";

}  // namespace

std::string_view directory_part(std::string_view program_path) {
  // Keeping the separator lets the name be appended directly: "C:\a\run.exe" gives "C:\a\" and
  // "C:run.exe" gives "C:".
  const std::size_t last = program_path.find_last_of("\\/:");
  return last == std::string_view::npos ? std::string_view() : program_path.substr(0, last + 1);
}

std::string quoted_workbook_path(std::string_view program_path) {
  std::string path = "\"";
  path += directory_part(program_path);
  path += workbook_name;
  path += '"';
  return path;
}

std::string interpreter_command(std::string_view program_path) {
  return '"' + quoted_workbook_path(program_path) + '"';
}
