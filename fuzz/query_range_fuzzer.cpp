// Fuzzes KSTR_query_range with arbitrary query texts against a host that
// answers a few column names (one of them without a sheet part) and
// evaluates every formula by its length: a query answers -1, or the length
// of the terminated text it wrote.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vandor.h"

namespace {

void KSTR_CALL look_up_address(BSTR, BSTR, BSTR name) {
  if (name[0] == 0 || name[1] != 0) return;
  switch (name[0]) {
    case 'a': KSTR_setAddrResult("Sheet1!$A$2:$A$40"); break;
    case 'b': KSTR_setAddrResult("[Book1]Data!B7:B9"); break;
    case 'c': KSTR_setAddrResult("Sheet1!$C$9"); break;
    case 'd': KSTR_setAddrResult("D1:D4"); break;
  }
}

void KSTR_CALL evaluate(BSTR formula) {
  size_t length = 0;
  while (formula[length] != 0) ++length;
  KSTR_setEvalResult(static_cast<int32_t>(length % 3));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The query trace is of no interest here.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  KSTR_Set_GetAddress_Func(&look_up_address);
  KSTR_Set_Eval_String_Func(&evaluate);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string query(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  // Each character of the select list gives at most itself or the runs of
  // one column over at most 39 rows (20 runs of under 40 characters).
  std::vector<char> result(1024 * query.size() + 4096);
  result[0] = 'x';
  const int32_t length = KSTR_query_range(query.c_str(), result.data());
  if (length < -1) std::abort();
  // A failure comes after the buffer was made the empty text.
  if (length == -1 && result[0] != '\0') std::abort();
  if (length >= 0 && std::strlen(result.data()) != static_cast<size_t>(length)) std::abort();
  return 0;
}
