/*
 * Maps workbook names to their items and turns each operation into a call on one WorkbookRanges.
 * Only add_range creates a workbook; the deleting and renaming operations go through
 * change_workbook, which leaves unknown names alone. Nothing here erases a map entry, so emptied
 * workbooks remain registered.
 */
#include "host_services/range_registry.h"

#include <string>

const WorkbookRanges* RangeRegistry::find(std::string_view workbook) const {
  const auto entry = workbooks_.find(workbook);
  return entry == workbooks_.end() ? nullptr : &entry->second;
}

WorkbookRanges* RangeRegistry::workbook_named(std::string_view workbook) {
  const auto entry = workbooks_.find(workbook);
  return entry == workbooks_.end() ? nullptr : &entry->second;
}

// The result of change is ignored: once the workbook is found the answer is 1, even if nothing
// matched. The callable runs before the return, so the lambdas below can capture string views
// without copying the texts.
template <typename Change>
int32_t RangeRegistry::change_workbook(std::string_view workbook, Change&& change) {
  WorkbookRanges* ranges = workbook_named(workbook);
  if (!ranges) return 0;
  change(*ranges);
  return 1;
}

int32_t RangeRegistry::add_range(std::string_view workbook, std::string_view sheet, std::string_view range,
                                 int32_t kind) {
  // The texts are copied before the workbook is looked up or created, so a failure while copying
  // them registers nothing.
  SheetRange item{std::string(sheet), std::string(range), kind};
  WorkbookRanges* ranges = workbook_named(workbook);
  if (!ranges) ranges = &workbooks_.try_emplace(std::string(workbook)).first->second;
  ranges->AddItem(std::move(item));
  return 1;
}

int32_t RangeRegistry::delete_range(std::string_view workbook, std::string_view range) {
  return change_workbook(workbook, [range](WorkbookRanges& ranges) { ranges.RemoveItem(range); });
}

// After this call find still returns the workbook, now without items, so a new enumeration of it
// starts and delivers nothing.
int32_t RangeRegistry::delete_ranges_in_workbook(std::string_view workbook) {
  return change_workbook(workbook, [](WorkbookRanges& ranges) { ranges.RemoveAllItems(); });
}

int32_t RangeRegistry::change_sheet_name(std::string_view workbook, std::string_view old_sheet,
                                         std::string_view new_sheet) {
  return change_workbook(workbook,
                         [old_sheet, new_sheet](WorkbookRanges& ranges) { ranges.RenameSheet(old_sheet, new_sheet); });
}

int32_t RangeRegistry::delete_sheet(std::string_view workbook, std::string_view sheet) {
  return change_workbook(workbook, [sheet](WorkbookRanges& ranges) { ranges.RemoveSheet(sheet); });
}
