// RangeSnapshot: the items of one workbook as they were when an enumeration
// started, read one at a time, newest first, without a copy of the list.
//
// The snapshot reads the workbook's own list from its position on. Items
// added later stand in front of that position, so it never meets them. Before
// the workbook removes or renames an item that the snapshot has not reached
// yet, it hands the snapshot that item, which keeps a copy of it as it was
// and delivers the copy in its place. Only such items are copied, and each
// copy goes once it has been delivered.
#ifndef HOST_SERVICES_RANGE_SNAPSHOT_H
#define HOST_SERVICES_RANGE_SNAPSHOT_H

#include <cstdint>
#include <functional>
#include <list>
#include <map>

#include "host_services/sheet_range.h"

// One item of a workbook with its place in the order of the additions.
struct RangeEntry {
  SheetRange item;
  uint64_t serial = 0;  // a newer item has a greater one
};
using RangeEntryList = std::list<RangeEntry>;  // newest first

class RangeSnapshot {
 public:
  // The entries of the list, from the front, as they are now.
  explicit RangeSnapshot(const RangeEntryList& entries) : entries_(&entries), next_(entries.begin()) {}
  RangeSnapshot(const RangeSnapshot&) = delete;
  RangeSnapshot& operator=(const RangeSnapshot&) = delete;

  // The next item to deliver, or null when none is left.
  const SheetRange* next() const;
  // Moves past the item that next() answers.
  void advance();

  // Called by the workbook before it changes the entry in place.
  void before_change(const RangeEntry& entry);
  // Called by the workbook before it erases the entry from its list.
  void before_remove(RangeEntryList::const_iterator entry);
  // Called when the list is about to go: every item not reached yet is kept.
  void detach();

 private:
  bool has_next_in_list() const { return entries_ != nullptr && next_ != entries_->end(); }
  bool not_reached_yet(const RangeEntry& entry) const { return has_next_in_list() && entry.serial <= next_->serial; }
  // Whether the next item to deliver is a kept copy rather than an entry of the list.
  bool next_is_kept() const { return !kept_.empty() && (!has_next_in_list() || kept_.begin()->first >= next_->serial); }

  const RangeEntryList* entries_;                        // null once detached
  RangeEntryList::const_iterator next_;                  // the first entry of the list not reached yet
  std::map<uint64_t, SheetRange, std::greater<>> kept_;  // by serial: items not reached yet, as they were
};

#endif  // HOST_SERVICES_RANGE_SNAPSHOT_H
