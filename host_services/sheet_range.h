// SheetRange: one registered range of a workbook (an item). The range text
// is the macros' own; the registry neither parses nor checks it, and stores
// the kind without looking at it.
#ifndef HOST_SERVICES_SHEET_RANGE_H
#define HOST_SERVICES_SHEET_RANGE_H

#include <cstdint>
#include <string>

struct SheetRange {
  std::string sheet;
  std::string range;
  int32_t kind = 0;
};

#endif  // HOST_SERVICES_SHEET_RANGE_H
