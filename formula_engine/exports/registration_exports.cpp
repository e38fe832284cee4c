// Formula registration and range-item exports of Tessary. Each runs its
// work inside guard_export: any exception answers -1.
#include "tessary.h"

#include "formula_engine/engine_state.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/table/range_items.h"
#include "frame/export_guard.h"

KSTR_API int32_t KSTR_CALL KSTR_AddFormula(const char* scope, const char* definition, const char* body) {
  return guard_export([&]() -> int32_t { return add_formula(scope, definition, body); });
}

// 1 also when no formula matched; a null scope or name answers -1.
KSTR_API int32_t KSTR_CALL KSTR_DeleteFormula(const char* scope, const char* name) {
  return guard_export([&]() -> int32_t {
    delete_formula(scope, name);
    return 1;
  });
}

// 1 also when the pattern does not parse and nothing is added.
KSTR_API int32_t KSTR_CALL KSTR_AddRangeItem(const char* pattern, const char* fixed, const char* first,
                                             const char* last) {
  return guard_export([&]() -> int32_t {
    add_range_item(pattern, fixed, first, last);
    return 1;
  });
}

// 0 when there was no item to release.
KSTR_API int32_t KSTR_CALL KSTR_FreeRangeList(void) {
  return guard_export([&]() -> int32_t {
    if (range_item_list.empty()) return 0;
    delete_range_items();
    return 1;
  });
}

KSTR_API int32_t KSTR_CALL KSTR_DeleteRangeItems(void) {
  return guard_export([&]() -> int32_t {
    delete_range_items();
    return 1;
  });
}
