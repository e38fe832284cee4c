// The cycle check, evaluation order and dependency analysis exports of
// Tessary. Each runs its work inside guard_export: any exception answers -1.
#include "tessary.h"

#include "formula_engine/analysis/dependency_analysis.h"
#include "formula_engine/engine_state.h"
#include "formula_engine/result_string.h"
#include "formula_engine/walks/cycle_check.h"
#include "formula_engine/walks/dependency_order.h"
#include "frame/caller_buffer.h"
#include "frame/export_guard.h"

KSTR_API int32_t KSTR_CALL KSTR_CheckCyclic(const char* scope, const char* name) {
  return guard_export([&]() -> int32_t { return check_cyclic(scope, name); });
}

KSTR_API int32_t KSTR_CALL KSTR_GetDependencyOrder(const char* scope, char* buffer) {
  return guard_export([&]() -> int32_t {
    // The walk fills result_string, which is read only after it.
    const bool complete = fill_dependency_order(scope, caller_text_limit);
    return return_list_refusing(complete, buffer, result_string);
  });
}

KSTR_API int32_t KSTR_CALL KSTR_DoDependencyAnalysis(void) {
  return guard_export([&]() -> int32_t {
    do_dependency_analysis();
    return 1;
  });
}

// The addresses each followed by ";", "ERROR", or "" for no such formula;
// -2 for an answer over 1023 characters (the buffer is not touched).
KSTR_API int32_t KSTR_CALL KSTR_GetDependencies(const char* scope, const char* call, char* buffer) {
  return guard_export(
      [&]() -> int32_t { return return_text_refusing(buffer, get_dependencies(scope, call, range_item_list)); });
}
