#include "host_services/workbook_ranges.h"

#include <string>
#include <utility>

#include "formula_engine/name_compare.h"

void WorkbookRanges::AddItem(SheetRange item) {
  Changed();
  std::string sheet_key = folded_name(item.sheet);
  items_.push_front(std::move(item));
  const Item added = items_.begin();
  auto range_entry = by_range_.find(added->range);
  if (range_entry == by_range_.end()) range_entry = by_range_.emplace(added->range, std::vector<Item>()).first;
  range_entry->second.push_back(added);
  by_sheet_[std::move(sheet_key)].insert(added);
}

void WorkbookRanges::RemoveItem(std::string_view range) {
  const auto range_entry = by_range_.find(range);
  if (range_entry == by_range_.end()) return;
  Changed();
  for (const Item& item : range_entry->second) {
    const auto sheet_entry = by_sheet_.find(folded_name(item->sheet));
    sheet_entry->second.erase(item);
    if (sheet_entry->second.empty()) by_sheet_.erase(sheet_entry);
    items_.erase(item);
  }
  by_range_.erase(range_entry);
}

void WorkbookRanges::RemoveAllItems() {
  Changed();
  by_sheet_.clear();
  by_range_.clear();
  items_.clear();
}

void WorkbookRanges::RenameSheet(std::string_view old_sheet, std::string_view new_sheet) {
  const auto old_entry = by_sheet_.find(folded_name(old_sheet));
  if (old_entry == by_sheet_.end()) return;
  Changed();
  for (const Item& item : old_entry->second) item->sheet = new_sheet;
  std::string new_key = folded_name(new_sheet);
  if (old_entry->first == new_key) return;
  ItemSet renamed = std::move(old_entry->second);
  by_sheet_.erase(old_entry);
  by_sheet_[std::move(new_key)].merge(renamed);
}

void WorkbookRanges::RemoveSheet(std::string_view sheet) {
  const auto sheet_entry = by_sheet_.find(folded_name(sheet));
  if (sheet_entry == by_sheet_.end()) return;
  std::unordered_set<std::string> ranges;
  for (const Item& item : sheet_entry->second) ranges.insert(item->range);
  for (const std::string& range : ranges) RemoveItem(range);
}

RangeSnapshot WorkbookRanges::Items() const {
  if (!snapshot_) snapshot_ = std::make_shared<const std::vector<SheetRange>>(items_.begin(), items_.end());
  return snapshot_;
}
