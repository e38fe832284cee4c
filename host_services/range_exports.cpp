// Exports of the range registry and its enumeration.
#include "tessary.h"

#include "frame/export_guard.h"
#include "host_services/export_text.h"
#include "host_services/host_state.h"

// A null text counts as empty here, so a null workbook registers its item under the empty name.
KSTR_API int32_t KSTR_CALL KSTR_add_range(const char* workbook, const char* sheet, const char* range, int32_t kind) {
  return guard_export(
      [&] { return range_registry.add_range(export_text(workbook), export_text(sheet), export_text(range), kind); });
}

// The sheet takes no part in the matching: every item with the range text goes.
KSTR_API int32_t KSTR_CALL KSTR_delete_range(const char* workbook, const char* /*sheet*/, const char* range) {
  return guard_export([&] { return range_registry.delete_range(export_text(workbook), export_text(range)); });
}

// The workbook stays registered with no items, so repeating the call still answers 1.
KSTR_API int32_t KSTR_CALL KSTR_delete_ranges_in_workbook(const char* workbook) {
  return guard_export([&] { return range_registry.delete_ranges_in_workbook(export_text(workbook)); });
}

// The answer tells whether the workbook is registered, not whether a sheet was renamed: an unknown
// old_sheet in a registered workbook also gives 1.
KSTR_API int32_t KSTR_CALL KSTR_change_sheet_name(const char* workbook, const char* old_sheet, const char* new_sheet) {
  return guard_export([&] {
    return range_registry.change_sheet_name(export_text(workbook), export_text(old_sheet), export_text(new_sheet));
  });
}

KSTR_API int32_t KSTR_CALL KSTR_delete_sheet(const char* workbook, const char* sheet) {
  return guard_export([&] { return range_registry.delete_sheet(export_text(workbook), export_text(sheet)); });
}

// A null workbook, like "", continues the enumeration held in range_cursor. That cursor is shared
// with KSTR_GetRangeinSheet, so a call to either export moves the position for both.
KSTR_API int32_t KSTR_CALL KSTR_GetRange(const char* workbook, int32_t kind_flag, int32_t sheet_flag, char* buffer) {
  return guard_export(
      [&] { return get_range(range_registry, range_cursor, export_text(workbook), kind_flag, sheet_flag, buffer); });
}

// The sheet is compared with the delivered text, so sheet_flag should be non-zero for that text to
// begin with the sheet name. With 0, an item "A1:B2" is compared as "A1:B2" with the sheet and
// passed over if they differ.
KSTR_API int32_t KSTR_CALL KSTR_GetRangeinSheet(const char* workbook, const char* sheet, int32_t kind_flag,
                                                int32_t sheet_flag, char* buffer) {
  return guard_export([&] {
    return get_range_in_sheet(range_registry, range_cursor, export_text(workbook), export_text(sheet), kind_flag,
                              sheet_flag, buffer);
  });
}
