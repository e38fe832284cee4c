/*
 * Implements three in-memory stores of text pairs, two looked up by key and one drained in order
 * of arrival. Lookups return pointers into the store, not copies, whereas take hands its entry
 * over to the caller.
 */
#include "host_services/key_value_stores.h"

#include <utility>

void ContextTable::set(std::string_view key, std::string_view value) {
  const auto entry = values_.find(key);
  // Owned strings for the key are built only when it is new.
  if (entry == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else {
    entry->second.assign(value);
  }
}

const std::string* ContextTable::find(std::string_view key) const {
  const auto entry = values_.find(key);
  return entry == values_.end() ? nullptr : &entry->second;
}

void AttributeList::put(std::string_view key, std::string_view value) {
  auto entry = values_.find(key);
  if (entry == values_.end()) entry = values_.emplace(std::string(key), std::vector<std::string>()).first;
  entry->second.emplace_back(value);
}

// The pointer leads into the key's vector, so a later put for that key may invalidate it.
const std::string* AttributeList::newest(std::string_view key) const {
  const auto entry = values_.find(key);
  return entry == values_.end() ? nullptr : &entry->second.back();
}

// Erasing the key whole leaves no empty vector behind, on which newest would call back().
void AttributeList::remove(std::string_view key) {
  const auto entry = values_.find(key);
  if (entry != values_.end()) values_.erase(entry);
}

std::optional<KeyValueEntry> MessageQueue::take() {
  if (entries_.empty()) return std::nullopt;
  KeyValueEntry oldest = std::move(entries_.front());
  entries_.pop_front();
  return oldest;
}
