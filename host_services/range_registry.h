// The range registry: the items of every workbook, found by the workbook's
// name (compared byte for byte). A workbook is registered by its first item
// and stays registered, possibly with no items, until the library is
// unloaded.
//
// The operations answer as the exports do: 1 done, 0 the workbook is not
// registered. A registered workbook answers 1 also when no item matched.
#ifndef HOST_SERVICES_RANGE_REGISTRY_H
#define HOST_SERVICES_RANGE_REGISTRY_H

#include <cstdint>
#include <string_view>

#include "frame/text_hash.h"
#include "host_services/workbook_ranges.h"

class RangeRegistry {
 public:
  const WorkbookRanges* find(std::string_view workbook) const;

  int32_t add_range(std::string_view workbook, std::string_view sheet, std::string_view range, int32_t kind);
  int32_t delete_range(std::string_view workbook, std::string_view range);
  int32_t delete_ranges_in_workbook(std::string_view workbook);
  int32_t change_sheet_name(std::string_view workbook, std::string_view old_sheet, std::string_view new_sheet);
  int32_t delete_sheet(std::string_view workbook, std::string_view sheet);

 private:
  WorkbookRanges* workbook_named(std::string_view workbook);
  // Applies change to the items of a registered workbook and answers 1; 0
  // when the workbook is not registered.
  template <typename Change>
  int32_t change_workbook(std::string_view workbook, Change&& change);

  TextMap<WorkbookRanges> workbooks_;
};

#endif  // HOST_SERVICES_RANGE_REGISTRY_H
