// The three stores as plain lists searched from the front: the reference
// that the indexed stores must answer like.
#ifndef TESTS_HOST_SERVICES_PLAIN_KEY_VALUE_STORES_H
#define TESTS_HOST_SERVICES_PLAIN_KEY_VALUE_STORES_H

#include <list>
#include <string>
#include <string_view>

#include "host_services/key_value_stores.h"

// Both lists take new entries at the front; a search stops at the first match.
class PlainKeyValueList {
 public:
  const std::string* find(std::string_view key) const {
    for (const KeyValueEntry& entry : entries_)
      if (entry.key == key) return &entry.value;
    return nullptr;
  }
  void set_context(std::string_view key, std::string_view value) {
    for (KeyValueEntry& entry : entries_) {
      if (entry.key == key) {
        entry.value = value;
        return;
      }
    }
    put(key, value);
  }
  void put(std::string_view key, std::string_view value) {
    entries_.push_front(KeyValueEntry{std::string(key), std::string(value)});
  }
  void remove(std::string_view key) {
    entries_.remove_if([&](const KeyValueEntry& entry) { return entry.key == key; });
  }

 private:
  std::list<KeyValueEntry> entries_;
};

#endif  // TESTS_HOST_SERVICES_PLAIN_KEY_VALUE_STORES_H
