// Exports of the context table, the attribute list and the message queue.
#include "tessary.h"

#include <string>

#include "frame/caller_buffer.h"
#include "frame/export_guard.h"
#include "host_services/export_text.h"
#include "host_services/host_state.h"

KSTR_API int32_t KSTR_CALL KSTR_SetContext(const char* key, const char* value) {
  return guard_export([&] {
    context_list.set(export_text(key), export_text(value));
    return 1;
  });
}

// The value cut at 1023 characters; an absent key answers "NA", written as
// exactly three bytes so that the rest of the buffer keeps what it held.
KSTR_API int32_t KSTR_CALL KSTR_GetContext(const char* key, char* buffer) {
  return guard_export([&] {
    if (buffer == nullptr) return -1;
    if (const std::string* value = context_list.find(export_text(key))) return return_text_cutting(buffer, *value);
    copy_to_caller_buffer(buffer, "NA", 3);
    return 2;
  });
}

KSTR_API int32_t KSTR_CALL KSTR_PutAttr(const char* key, const char* value) {
  return guard_export([&] {
    attribute_list.put(export_text(key), export_text(value));
    return 1;
  });
}

// The newest value of the key; 0 and the buffer untouched when it has none.
KSTR_API int32_t KSTR_CALL KSTR_GetAttr(const char* key, char* buffer) {
  return guard_export([&] {
    if (buffer == nullptr) return -1;
    const std::string* value = attribute_list.newest(export_text(key));
    return value ? return_text_refusing(buffer, *value) : 0;
  });
}

KSTR_API int32_t KSTR_CALL KSTR_DelAttr(const char* key) {
  return guard_export([&] {
    attribute_list.remove(export_text(key));
    return 1;
  });
}

// The first argument is the message's value, the second its key.
KSTR_API int32_t KSTR_CALL KSTR_SetQueue(const char* value, const char* key) {
  return guard_export([&] {
    message_queue.push(KeyValueEntry{std::string(export_text(key)), std::string(export_text(value))});
    return 1;
  });
}

// The oldest message as value "~" key, cut at 1023 characters; 0 and the
// buffer untouched when the queue is empty. The message leaves the queue
// before its text is built.
KSTR_API int32_t KSTR_CALL KSTR_GetFromQueue(char* buffer) {
  return guard_export([&] {
    if (buffer == nullptr) return -1;
    const std::optional<KeyValueEntry> oldest = message_queue.take();
    if (!oldest) return 0;
    return return_text_cutting(buffer, oldest->value + "~" + oldest->key);
  });
}
