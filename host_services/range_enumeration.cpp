/*
 * Delivers the items of a workbook snapshot as text, one per call, with the position kept in the
 * caller's RangeCursor. get_range starts or continues the enumeration and formats through
 * range_item_text; get_range_in_sheet calls it repeatedly and filters on the finished text.
 */
#include "host_services/range_enumeration.h"

#include "frame/caller_buffer.h"
#include "frame/name_compare.h"

namespace {

std::string_view kind_mark(int32_t kind) {
  switch (kind) {
    case 1:
      return ",C";
    case 2:
      return ",R";
    default:
      return ",";
  }
}

}  // namespace

// Sheet "S1", range "A1:B2" and kind 1 give "S1|A1:B2,C" with both flags set, and "A1:B2" with
// neither.
std::string range_item_text(const SheetRange& item, int32_t kind_flag, int32_t sheet_flag) {
  std::string text;
  if (sheet_flag != 0) text.append(item.sheet).append("|");
  text.append(item.range);
  if (kind_flag != 0) text.append(kind_mark(item.kind));
  return text;
}

int32_t get_range(const RangeRegistry& registry, RangeCursor& cursor, std::string_view workbook, int32_t kind_flag,
                  int32_t sheet_flag, char* buffer) {
  if (buffer == nullptr) return -1;
  if (!workbook.empty()) {
    // The lookup precedes any change to the cursor, so an unknown name leaves the enumeration
    // under way intact.
    const WorkbookRanges* ranges = registry.find(workbook);
    if (!ranges) return 0;
    // Released first, so that the workbook need not keep its remaining items.
    cursor.items.reset();
    cursor.items = ranges->StartEnumeration();
  }
  const SheetRange* item = cursor.items ? cursor.items->next() : nullptr;
  if (item == nullptr) return 0;
  const int32_t result = return_text_refusing(buffer, range_item_text(*item, kind_flag, sheet_flag));
  // next() only looks at the item; advancing after a successful copy lets a refused text be asked
  // for again.
  if (result >= 0) cursor.items->advance();
  return result;
}

int32_t get_range_in_sheet(const RangeRegistry& registry, RangeCursor& cursor, std::string_view workbook,
                           std::string_view sheet, int32_t kind_flag, int32_t sheet_flag, char* buffer) {
  int32_t result = get_range(registry, cursor, workbook, kind_flag, sheet_flag, buffer);
  while (result > 0) {
    const std::string_view text(buffer, static_cast<std::size_t>(result));
    if (same_name(text.substr(0, text.find('|')), sheet)) return result;
    // The empty name continues the enumeration; passing workbook again would restart it at the
    // first item each time.
    result = get_range(registry, cursor, "", kind_flag, sheet_flag, buffer);
  }
  return result;
}
