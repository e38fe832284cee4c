/*
 * Keeps the items in one list, indexed by range text and by sheet through iterators that stay
 * valid until their own item is erased. A running enumeration is told of a removal or rename
 * before the list changes. RemoveSheet goes through RemoveItem, which keeps the list and both
 * indexes in step.
 */
#include "host_services/workbook_ranges.h"

#include <string>
#include <utility>

WorkbookRanges::~WorkbookRanges() {
  if (const auto enumeration = enumeration_.lock()) enumeration->detach();
}

void WorkbookRanges::AddItem(SheetRange item) {
  items_.push_front(RangeEntry{std::move(item), additions_++});
  const Item added = items_.begin();
  auto range_entry = by_range_.find(added->item.range);
  if (range_entry == by_range_.end()) range_entry = by_range_.emplace(added->item.range, std::vector<Item>()).first;
  range_entry->second.push_back(added);
  by_sheet_[added->item.sheet].insert(added);
}

void WorkbookRanges::RemoveItem(std::string_view range) {
  const auto range_entry = by_range_.find(range);
  if (range_entry == by_range_.end()) return;
  const auto enumeration = enumeration_.lock();
  for (const Item& item : range_entry->second) {
    const auto sheet_entry = by_sheet_.find(item->item.sheet);
    // ItemHash dereferences the iterator, so the item must leave this set before the list erases
    // it.
    sheet_entry->second.erase(item);
    if (sheet_entry->second.empty()) by_sheet_.erase(sheet_entry);
    if (enumeration) enumeration->before_remove(item);
    items_.erase(item);
  }
  by_range_.erase(range_entry);
}

void WorkbookRanges::RemoveAllItems() {
  if (const auto enumeration = enumeration_.lock()) enumeration->detach();
  by_sheet_.clear();
  by_range_.clear();
  items_.clear();
}

void WorkbookRanges::RenameSheet(std::string_view old_sheet, std::string_view new_sheet) {
  const auto old_entry = by_sheet_.find(old_sheet);
  if (old_entry == by_sheet_.end()) return;
  const auto enumeration = enumeration_.lock();
  for (const Item& item : old_entry->second) {
    if (enumeration) enumeration->before_change(*item);
    item->item.sheet = new_sheet;
  }
  if (same_name(old_entry->first, new_sheet)) return;
  // Moved out before the erase destroys it; merge then joins it with items already under the new
  // name.
  ItemSet renamed = std::move(old_entry->second);
  by_sheet_.erase(old_entry);
  by_sheet_[std::string(new_sheet)].merge(renamed);
}

void WorkbookRanges::RemoveSheet(std::string_view sheet) {
  const auto sheet_entry = by_sheet_.find(sheet);
  if (sheet_entry == by_sheet_.end()) return;
  // Copies of the texts, because RemoveItem erases the items and finally the set walked here;
  // duplicates collapse.
  std::unordered_set<std::string> ranges;
  for (const Item& item : sheet_entry->second) ranges.insert(item->item.range);
  for (const std::string& range : ranges) RemoveItem(range);
}

std::shared_ptr<RangeSnapshot> WorkbookRanges::StartEnumeration() const {
  // Only one snapshot is tracked, so the earlier one must copy its remaining items before it stops
  // being told of changes.
  if (const auto earlier = enumeration_.lock()) earlier->detach();
  auto enumeration = std::make_shared<RangeSnapshot>(items_);
  enumeration_ = enumeration;
  return enumeration;
}
