// The cycle check, evaluation order, DDE and link exports of Tessary. Each
// runs its work inside guard_export: any exception answers -1.
#include "tessary.h"

#include "frame/caller_buffer.h"
#include "formula_engine/cycle_check.h"
#include "formula_engine/dependency_order.h"
#include "frame/export_guard.h"
#include "formula_engine/link_queries.h"
#include "formula_engine/result_string.h"

namespace {

// A list that passed the caller's limit is refused; the walk that built it
// stopped as soon as it did.
int32_t return_list(bool complete, char* buffer) {
  if (!complete && buffer != nullptr) return -2;
  return return_text_refusing(buffer, result_string);
}

}  // namespace

KSTR_API int32_t KSTR_CALL KSTR_CheckCyclic(const char* scope, const char* name) {
  return guard_export([&]() -> int32_t { return check_cyclic(scope, name); });
}

KSTR_API int32_t KSTR_CALL KSTR_GetDependencyOrder(const char* scope, char* buffer) {
  return guard_export([&]() -> int32_t { return return_list(fill_dependency_order(scope, caller_text_limit), buffer); });
}

KSTR_API int32_t KSTR_CALL KSTR_IsDdeFormat(const char* scope, const char* name) {
  return guard_export([&]() -> int32_t { return is_dde_format(scope, name); });
}

KSTR_API int32_t KSTR_CALL KSTR_GetLinkFiles(const char* scope, char* buffer) {
  return guard_export([&]() -> int32_t { return return_list(fill_link_files(scope, caller_text_limit), buffer); });
}
