/*
 * Keeps a list in insertion order beside a map from each id to its first list node.
 */
#include "host_services/help_entries.h"

#include <utility>

void HelpEntries::push_back(HelpEntry entry) {
  // A null slot marks a new id, and a failed append takes it out again, so find never meets a null
  // pointer. With ids 7 and 7, the slot stays on the first.
  const auto slot = first_.try_emplace(entry.id, nullptr).first;
  try {
    entries_.push_back(std::move(entry));
  } catch (...) {
    if (slot->second == nullptr) first_.erase(slot);
    throw;
  }
  if (slot->second == nullptr) slot->second = &entries_.back();
}

const HelpEntry* HelpEntries::find(int32_t id) const {
  const auto found = first_.find(id);
  return found == first_.end() ? nullptr : found->second;
}

void HelpEntries::clear() noexcept {
  first_.clear();
  entries_.clear();
}

// The entries keep their addresses: the lists exchange their nodes.
void HelpEntries::swap(HelpEntries& other) noexcept {
  entries_.swap(other.entries_);
  first_.swap(other.first_);
}
