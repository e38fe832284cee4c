// The range registry and its enumeration as plain lists, searched and walked
// from the front on every call: the reference that the indexed registry
// must answer like, operation for operation.
#ifndef TESTS_HOST_SERVICES_PLAIN_RANGE_REGISTRY_H
#define TESTS_HOST_SERVICES_PLAIN_RANGE_REGISTRY_H

#include <cstdint>
#include <cstring>
#include <iterator>
#include <list>
#include <string>
#include <string_view>

#include "frame/caller_buffer.h"
#include "frame/name_compare.h"
#include "host_services/sheet_range.h"

struct PlainWorkbook {
  std::string name;
  std::list<SheetRange> items;  // newest first

  // Removes every item with exactly this range text, whichever sheet it is on.
  void RemoveItem(const std::string& range) {
    items.remove_if([&](const SheetRange& item) { return item.range == range; });
  }
  // Finds one item of the sheet but removes by its range text, so items of other sheets with the
  // same text go too. With Sheet1|A1 and Sheet2|A1, removing Sheet1 empties the list.
  int32_t RemoveSheetItem(std::string_view sheet) {
    for (const SheetRange& item : items) {
      if (same_name(item.sheet, sheet)) {
        // A copy, because the removal destroys the item that holds the text.
        const std::string range = item.range;
        RemoveItem(range);
        return 1;
      }
    }
    return 0;
  }
};

class PlainRangeRegistry {
 public:
  int32_t add_range(std::string_view workbook, std::string_view sheet, std::string_view range, int32_t kind) {
    SheetRange item{std::string(sheet), std::string(range), kind};
    if (PlainWorkbook* found = find(workbook)) {
      found->items.push_front(item);
    } else {
      // A workbook comes into being with its first range. It stays when its items are deleted, so
      // later calls still find it and return 1.
      workbooks_.push_front(PlainWorkbook{std::string(workbook), {item}});
    }
    return 1;
  }
  int32_t delete_range(std::string_view workbook, std::string_view range) {
    PlainWorkbook* found = find(workbook);
    if (!found) return 0;
    found->RemoveItem(std::string(range));
    return 1;
  }
  int32_t delete_ranges_in_workbook(std::string_view workbook) {
    PlainWorkbook* found = find(workbook);
    if (!found) return 0;
    found->items.clear();
    return 1;
  }
  int32_t change_sheet_name(std::string_view workbook, std::string_view old_sheet, std::string_view new_sheet) {
    PlainWorkbook* found = find(workbook);
    if (!found) return 0;
    for (SheetRange& item : found->items)
      if (same_name(item.sheet, old_sheet)) item.sheet = new_sheet;
    return 1;
  }
  int32_t delete_sheet(std::string_view workbook, std::string_view sheet) {
    PlainWorkbook* found = find(workbook);
    if (!found) return 0;
    // Each successful pass removes at least the item it found, so the loop ends.
    while (found->RemoveSheetItem(sheet) != 0) {
    }
    return 1;
  }

  // A non-empty name starts an enumeration and an empty one continues it. An unknown name returns
  // before the cursor is touched, so the enumeration under way can go on.
  int32_t get_range(std::string_view workbook, int32_t kind_flag, int32_t sheet_flag, char* buffer) {
    if (!workbook.empty()) {
      PlainWorkbook* found = find(workbook);
      if (!found) return 0;
      // Copies the whole workbook, so later additions, renames and deletions do not reach this
      // enumeration.
      cursor_ = *found;
      cursor_pos_ = 0;
    }
    auto item = cursor_.items.begin();
    for (int32_t count = 0; count < cursor_pos_; ++count) {
      if (item == cursor_.items.end()) return 0;
      ++item;
    }
    if (item == cursor_.items.end()) return 0;
    std::string text;
    if (sheet_flag) text += item->sheet + "|";
    text += item->range;
    if (kind_flag) text += item->kind == 1 ? ",C" : item->kind == 2 ? ",R" : ",";
    // 1023 characters and the NUL fill the 1024 bytes. The position does not move on a refusal, so
    // the next call meets the same item and may deliver it with fewer flags.
    if (text.size() > 1023) return -2;
    copy_to_caller_buffer(buffer, text.c_str(), 1024);
    ++cursor_pos_;
    // An empty text gives 0, just like the end of the list, but the position has already moved
    // past it.
    return static_cast<int32_t>(std::strlen(buffer));
  }
  // Skips items of other sheets by continuing with an empty name, which uses them up for later
  // calls. The sheet is read back from the text before the first "|"; without the sheet flag there
  // is usually no bar, and the whole text is compared. A result of 0 or -2 ends the search, and
  // the buffer keeps the last text delivered, even one that did not match.
  int32_t get_range_in_sheet(std::string_view workbook, std::string_view sheet, int32_t kind_flag, int32_t sheet_flag,
                             char* buffer) {
    int32_t result = get_range(workbook, kind_flag, sheet_flag, buffer);
    while (result > 0) {
      const std::string text(buffer);
      if (same_name(text.substr(0, text.find('|')), sheet)) return result;
      result = get_range("", kind_flag, sheet_flag, buffer);
    }
    return result;
  }

  const PlainWorkbook* find_const(std::string_view workbook) const {
    for (const PlainWorkbook& entry : workbooks_)
      if (entry.name == workbook) return &entry;
    return nullptr;
  }

 private:
  PlainWorkbook* find(std::string_view workbook) {
    for (PlainWorkbook& entry : workbooks_)
      if (entry.name == workbook) return &entry;
    return nullptr;
  }

  std::list<PlainWorkbook> workbooks_;  // newest first
  PlainWorkbook cursor_;
  int32_t cursor_pos_ = 0;
};

#endif  // TESTS_HOST_SERVICES_PLAIN_RANGE_REGISTRY_H
