// WorkbookRanges: the items of one workbook, newest first.
//
// Equal items may be present more than once. Items are removed by range text
// (every item with that text, whatever its sheet and kind), all at once, or
// sheet by sheet. Range texts compare byte for byte, sheet names
// case-insensitively (A-Z only).
//
// The items are indexed by range text and by sheet, so that each operation
// costs what it touches rather than a walk of the whole list, and the list
// in order is kept as a snapshot that is shared until the next change.
#ifndef HOST_SERVICES_WORKBOOK_RANGES_H
#define HOST_SERVICES_WORKBOOK_RANGES_H

#include <cstddef>
#include <list>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "host_services/sheet_range.h"
#include "host_services/text_hash.h"

// The items of a workbook as they were at one moment, newest first.
using RangeSnapshot = std::shared_ptr<const std::vector<SheetRange>>;

class WorkbookRanges {
 public:
  WorkbookRanges() = default;
  WorkbookRanges(const WorkbookRanges&) = delete;
  WorkbookRanges& operator=(const WorkbookRanges&) = delete;

  // Puts the item in front of all others, without any search.
  void AddItem(SheetRange item);
  // Removes every item whose range text is `range`.
  void RemoveItem(std::string_view range);
  void RemoveAllItems();
  // Every item of sheet `old_sheet` gets the sheet name `new_sheet` as passed.
  void RenameSheet(std::string_view old_sheet, std::string_view new_sheet);
  // Removes every item of the sheet and, with each, every item of any other
  // sheet that has the same range text.
  void RemoveSheet(std::string_view sheet);

  // The items as they are now, newest first; one copy serves every call
  // until the next change.
  RangeSnapshot Items() const;
  std::size_t size() const { return items_.size(); }

 private:
  using ItemList = std::list<SheetRange>;
  using Item = ItemList::iterator;
  struct ItemHash {
    std::size_t operator()(const Item& item) const noexcept { return std::hash<const SheetRange*>{}(&*item); }
  };
  using ItemSet = std::unordered_set<Item, ItemHash>;

  void Changed() { snapshot_.reset(); }

  ItemList items_;                       // newest first
  TextMap<std::vector<Item>> by_range_;  // range text -> its items
  TextMap<ItemSet> by_sheet_;            // sheet name, folded -> its items
  mutable RangeSnapshot snapshot_;       // items_ in order, until the next change
};

#endif  // HOST_SERVICES_WORKBOOK_RANGES_H
