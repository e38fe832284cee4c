// WorkbookRanges: the items of one workbook, newest first.
//
// Equal items may be present more than once. Items are removed by range text
// (every item with that text, whatever its sheet and kind), all at once, or
// sheet by sheet. Range texts compare byte for byte, sheet names
// case-insensitively (A-Z only).
//
// The items are indexed by range text and by sheet, so that each operation
// costs what it touches rather than a walk of the whole list. An enumeration
// reads the list itself (RangeSnapshot): the workbook hands it each item
// that it removes or renames before the enumeration has reached it.
#ifndef HOST_SERVICES_WORKBOOK_RANGES_H
#define HOST_SERVICES_WORKBOOK_RANGES_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "frame/name_compare.h"
#include "frame/text_hash.h"
#include "host_services/range_snapshot.h"
#include "host_services/sheet_range.h"

class WorkbookRanges {
 public:
  WorkbookRanges() = default;
  WorkbookRanges(const WorkbookRanges&) = delete;
  WorkbookRanges& operator=(const WorkbookRanges&) = delete;
  ~WorkbookRanges();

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

  // An enumeration of the items as they are now, newest first; later
  // changes do not reach it. Starting another one makes this workbook keep
  // the earlier one's remaining items apart: release it first.
  std::shared_ptr<RangeSnapshot> StartEnumeration() const;

  // The items as they are now, newest first.
  const RangeEntryList& Entries() const { return items_; }
  std::size_t size() const { return items_.size(); }

 private:
  using Item = RangeEntryList::iterator;
  struct ItemHash {
    std::size_t operator()(const Item& item) const noexcept { return std::hash<const RangeEntry*>{}(&*item); }
  };
  using ItemSet = std::unordered_set<Item, ItemHash>;

  RangeEntryList items_;                              // newest first
  TextMap<std::vector<Item>> by_range_;               // range text -> its items
  FoldedNameMap<ItemSet> by_sheet_;                   // sheet name, A-Z folded -> its items
  uint64_t additions_ = 0;                            // the serial of the next item added
  mutable std::weak_ptr<RangeSnapshot> enumeration_;  // the enumeration that reads items_, if any
};

#endif  // HOST_SERVICES_WORKBOOK_RANGES_H
