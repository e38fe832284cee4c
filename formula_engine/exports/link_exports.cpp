// The link and DDE exports of Tessary. Each runs its work inside
// guard_export: any exception answers -1.
#include "tessary.h"

#include "formula_engine/result_string.h"
#include "formula_engine/walks/link_queries.h"
#include "frame/caller_buffer.h"
#include "frame/export_guard.h"

KSTR_API int32_t KSTR_CALL KSTR_IsDdeFormat(const char* scope, const char* name) {
  return guard_export([&]() -> int32_t { return is_dde_format(scope, name); });
}

KSTR_API int32_t KSTR_CALL KSTR_GetLinkFiles(const char* scope, char* buffer) {
  return guard_export([&]() -> int32_t {
    // The walk fills result_string, which is read only after it.
    const bool complete = fill_link_files(scope, caller_text_limit);
    return return_list_refusing(complete, buffer, result_string);
  });
}
