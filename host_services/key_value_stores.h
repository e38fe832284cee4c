// The three stores of text pairs that the host's macros keep in Tessary:
//
//   ContextTable  one value per key; setting a key again replaces its value;
//   AttributeList any number of values per key; the newest one answers;
//   MessageQueue  pairs handed out first in, first out.
//
// Keys compare byte for byte (letter case matters). Every store owns copies
// of the texts it was given. The table and the list are indexed by key, so a
// lookup costs the key's length, and deleting a key what that key holds.
#ifndef HOST_SERVICES_KEY_VALUE_STORES_H
#define HOST_SERVICES_KEY_VALUE_STORES_H

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/text_hash.h"

struct KeyValueEntry {
  std::string key;
  std::string value;
};

class ContextTable {
 public:
  void set(std::string_view key, std::string_view value);
  // The key's value, or null when the key was never set.
  const std::string* find(std::string_view key) const;

 private:
  TextMap<std::string> values_;
};

class AttributeList {
 public:
  void put(std::string_view key, std::string_view value);
  // The key's newest value, or null when the key holds none.
  const std::string* newest(std::string_view key) const;
  // Removes every value of the key.
  void remove(std::string_view key);

 private:
  TextMap<std::vector<std::string>> values_;  // per key, oldest first
};

class MessageQueue {
 public:
  void push(KeyValueEntry entry) { entries_.push_back(std::move(entry)); }
  // Takes the oldest entry out of the queue; none when it is empty.
  std::optional<KeyValueEntry> take();
  std::size_t size() const { return entries_.size(); }

 private:
  std::deque<KeyValueEntry> entries_;
};

#endif  // HOST_SERVICES_KEY_VALUE_STORES_H
