// The installation workbook that the launcher opens: install_addin.xls in
// the launcher's own directory.
#ifndef LAUNCHER_WORKBOOK_PATH_H
#define LAUNCHER_WORKBOOK_PATH_H

#include <string>
#include <string_view>

// The directory part of a program path: everything up to and including its
// last backslash, slash or drive colon; empty for a bare file name.
std::string_view directory_part(std::string_view program_path);

// The workbook beside the program, in double quotes for the command line:
// a double quote, the directory part, "install_addin.xls", a double quote.
// The directory part is used whole, however long it is.
std::string quoted_workbook_path(std::string_view program_path);

// What follows "/C" on the command interpreter's command line: the quoted
// workbook path in one more pair of quotes. The interpreter drops the first
// and the last quote of that text, so the command it runs is the quoted path
// whole, whatever the directory holds (blanks, "&", "(", "^", "@"); with one
// pair only, it would drop the path's own quotes and run the bare path.
std::string interpreter_command(std::string_view program_path);

#endif  // LAUNCHER_WORKBOOK_PATH_H
