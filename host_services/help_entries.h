// HelpEntries: the entries of a help index file in the order of its lines,
// with the first entry of each id found in one hash probe.
#ifndef HOST_SERVICES_HELP_ENTRIES_H
#define HOST_SERVICES_HELP_ENTRIES_H

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

struct HelpEntry {
  int32_t id = 0;
  std::string text;

  // Entries are equal when their ids are; the texts are not compared.
  friend bool operator==(const HelpEntry& a, const HelpEntry& b) { return a.id == b.id; }
};

class HelpEntries {
 public:
  // Adds the entry after all others; an id already present keeps its first entry.
  void push_back(HelpEntry entry);
  // The first entry with the id, or null.
  const HelpEntry* find(int32_t id) const;

  std::size_t size() const { return entries_.size(); }
  void clear() noexcept;
  void swap(HelpEntries& other) noexcept;

 private:
  std::list<HelpEntry> entries_;  // in the order of the lines
  std::unordered_map<int32_t, const HelpEntry*> first_;
};

#endif  // HOST_SERVICES_HELP_ENTRIES_H
