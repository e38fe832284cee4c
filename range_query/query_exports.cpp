// The exports of Vandor: the registration of the host's two callbacks, the
// two setters through which the host answers them, and the query itself.
#include "include/vandor.h"

#include "frame/export_guard.h"
#include "range_query/query_state.h"
#include "range_query/range_query.h"

namespace {

// Marks the query that runs for as long as it runs.
class RunningQuery {
 public:
  RunningQuery() { query_running = true; }
  ~RunningQuery() { query_running = false; }
  RunningQuery(const RunningQuery&) = delete;
  RunningQuery& operator=(const RunningQuery&) = delete;
};

}  // namespace

KSTR_API int32_t KSTR_CALL KSTR_Set_GetAddress_Func(KstrGetAddressFunc callback) {
  get_address_func = callback;
  return 1;
}

KSTR_API int32_t KSTR_CALL KSTR_Set_Eval_String_Func(KstrEvalStringFunc callback) {
  eval_string_func = callback;
  return 1;
}

KSTR_API int32_t KSTR_CALL KSTR_setEvalResult(int32_t answer) {
  eval_result = answer;
  return 1;
}

// A null address is the empty text: no column. So is an address that
// cannot be copied.
KSTR_API int32_t KSTR_CALL KSTR_setAddrResult(const char* address) {
  try {
    addr_result = address ? address : "";
  } catch (...) {
    addr_result.clear();
  }
  return 1;
}

// One query at a time: a query started from inside a callback of the
// running one answers -1 and touches nothing, and the running one goes on.
KSTR_API int32_t KSTR_CALL KSTR_query_range(const char* query, char* result) {
  if (query_running || !result || !get_address_func || !eval_string_func) return -1;
  const RunningQuery running;
  return guard_export([query, result] { return run_range_query(query, result); });
}
