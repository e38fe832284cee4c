// The help index: pairs of a decimal id and a one-word text, read from a
// help index file into help_entries (host_state.h).
//
// File format: a text file read line by line, each read taking at most 1022
// characters (a longer line is read as several). A line is split at blanks,
// tabs, line feeds and carriage returns; the first word is the id (its
// atoi value), the second the text; further words are ignored, and a line
// of fewer than two words adds nothing.
#ifndef HOST_SERVICES_HELP_INDEX_H
#define HOST_SERVICES_HELP_INDEX_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host_services/help_entries.h"

// The value of a decimal number with an optional sign at the start of the
// word, 0 when it does not begin with one; out of range it is clamped to
// the 32-bit range, as the runtime's atoi does.
int32_t help_id_value(std::string_view word);

// The entry of one line, or none when the line holds fewer than two words.
std::optional<HelpEntry> parse_help_line(const char* line);

enum class HelpLoad { cannot_open, loaded };

// Reads the file at path to its end. The entries read replace those held
// and path becomes help_file_name; when the file cannot be opened, or an
// exception passes out of the load, both stay as they were.
HelpLoad load_help_index(const char* path);

// Whether path names the file read last (help_file_name), letters A-Z
// compared without regard to their case.
bool is_help_file_read_last(std::string_view path);

// The first entry with the id, or null.
const HelpEntry* find_help_entry(int32_t id);

#endif  // HOST_SERVICES_HELP_INDEX_H
