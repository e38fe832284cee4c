// Help exports of Tessary: loading a help index file and looking up an id.
#include "tessary.h"

#include "frame/caller_buffer.h"
#include "frame/export_guard.h"
#include "host_services/help_index.h"

KSTR_API int32_t KSTR_CALL KSTR_buffer_help_list(const char* path) {
  return guard_export([&]() -> int32_t {
    if (path == nullptr) return 0;
    return load_help_index(path) == HelpLoad::loaded ? 1 : 0;
  });
}

// A null path names no file: the entries held answer.
KSTR_API int32_t KSTR_CALL KSTR_GetHtml(const char* path, int32_t id, char* buffer) {
  return guard_export([&]() -> int32_t {
    if (buffer == nullptr) return -1;
    // The load reports through its own result, which is not looked at: after
    // a failed load the entries held answer, and the next call tries again.
    if (path != nullptr && !is_help_file_read_last(path)) KSTR_buffer_help_list(path);
    const HelpEntry* entry = find_help_entry(id);
    if (entry == nullptr) return 0;
    return return_text_cutting(buffer, entry->text);
  });
}
