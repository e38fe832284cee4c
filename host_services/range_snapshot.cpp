#include "host_services/range_snapshot.h"

const SheetRange* RangeSnapshot::Next() const {
  if (NextIsKept()) return &kept_.begin()->second;
  return HasNextInList() ? &next_->item : nullptr;
}

void RangeSnapshot::Advance() {
  if (NextIsKept()) {
    // A renamed item is still in the list: the copy delivers it.
    if (HasNextInList() && next_->serial == kept_.begin()->first) ++next_;
    kept_.erase(kept_.begin());
  } else if (HasNextInList()) {
    ++next_;
  }
}

void RangeSnapshot::BeforeChange(const RangeEntry& entry) {
  // The first copy holds the item as it was at the start.
  if (NotReachedYet(entry)) kept_.try_emplace(entry.serial, entry.item);
}

void RangeSnapshot::BeforeRemove(RangeEntryList::const_iterator entry) {
  BeforeChange(*entry);
  if (HasNextInList() && entry == next_) ++next_;
}

void RangeSnapshot::Detach() {
  for (; HasNextInList(); ++next_) kept_.try_emplace(next_->serial, next_->item);
  entries_ = nullptr;
}
