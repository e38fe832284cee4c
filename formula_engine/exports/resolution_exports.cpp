// The resolution export of Tessary. Its whole work runs inside guard_export:
// any exception, a refused resolution included, answers -1.
#include "tessary.h"

#include "formula_engine/engine_state.h"
#include "formula_engine/resolution/resolve_formula.h"
#include "frame/caller_buffer.h"
#include "frame/export_guard.h"

// The length of the resolved text now in buffer; -2, buffer untouched, when
// the text is longer than 1023 characters.
KSTR_API int32_t KSTR_CALL KSTR_ResolveFormula(const char* scope, const char* call, const char* position,
                                               char* buffer) {
  return guard_export([&]() -> int32_t {
    return return_text_refusing(buffer, resolve_formula(scope, call, position, range_item_list));
  });
}
