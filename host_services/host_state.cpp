#include "host_services/host_state.h"

std::list<HelpEntry> help_entries;
std::string help_file_name;
char help_line_buffer[1024];
