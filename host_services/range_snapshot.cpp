#include "host_services/range_snapshot.h"

const SheetRange* RangeSnapshot::next() const {
  if (next_is_kept()) return &kept_.begin()->second;
  return has_next_in_list() ? &next_->item : nullptr;
}

void RangeSnapshot::advance() {
  if (next_is_kept()) {
    // A renamed item is still in the list: the copy delivers it.
    if (has_next_in_list() && next_->serial == kept_.begin()->first) ++next_;
    kept_.erase(kept_.begin());
  } else if (has_next_in_list()) {
    ++next_;
  }
}

void RangeSnapshot::before_change(const RangeEntry& entry) {
  // The first copy holds the item as it was at the start.
  if (not_reached_yet(entry)) kept_.try_emplace(entry.serial, entry.item);
}

void RangeSnapshot::before_remove(RangeEntryList::const_iterator entry) {
  before_change(*entry);
  if (has_next_in_list() && entry == next_) ++next_;
}

void RangeSnapshot::detach() {
  for (; has_next_in_list(); ++next_) kept_.try_emplace(next_->serial, next_->item);
  entries_ = nullptr;
}
