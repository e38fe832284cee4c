// Range enumeration: reading one workbook's items back, one per call, newest
// first, as they were when the enumeration started (RangeSnapshot).
//
// A non-empty workbook name starts the enumeration of that workbook (when it
// is registered); "" continues the current one. Each delivered item's text
// goes into the caller's 1024-byte buffer; a text longer than 1023
// characters is refused with -2 and the position stays on that item.
#ifndef HOST_SERVICES_RANGE_ENUMERATION_H
#define HOST_SERVICES_RANGE_ENUMERATION_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host_services/range_registry.h"
#include "host_services/range_snapshot.h"
#include "host_services/sheet_range.h"

struct RangeCursor {
  std::shared_ptr<RangeSnapshot> items;  // the enumeration under way; none before the first start
};

// The item's text: [sheet "|"] range [",C" for kind 1, ",R" for kind 2, "," otherwise].
std::string range_item_text(const SheetRange& item, int32_t kind_flag, int32_t sheet_flag);

// The next item's text length, 0 when no item is left or the workbook is not
// registered (nothing changes then), -2 when the text is too long, -1 for a
// null buffer (nothing changes).
int32_t get_range(const RangeRegistry& registry, RangeCursor& cursor, std::string_view workbook, int32_t kind_flag,
                  int32_t sheet_flag, char* buffer);

// get_range, moving on past items of other sheets until the text before the
// first "|" (the whole text when it holds none) equals `sheet`
// case-insensitively. Items passed over are consumed and their texts were
// written into the buffer.
int32_t get_range_in_sheet(const RangeRegistry& registry, RangeCursor& cursor, std::string_view workbook,
                           std::string_view sheet, int32_t kind_flag, int32_t sheet_flag, char* buffer);

#endif  // HOST_SERVICES_RANGE_ENUMERATION_H
