// Fuzzes the formula grammar and the call grammar through the exports that
// parse. The input is two texts separated by a NUL: a formula body and a
// call. Each goes through both grammars: the body is registered as the body
// of f(x, y) and as a range-item pattern, the call as the body of g(a) and
// as a pattern; then the call is used as a lookup name. Every answer must be
// one that the arguments allow.
//
// Every input starts from an empty formula table and range-item list.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formula_engine/engine_state.h"
#include "tessary.h"

namespace {

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "formula grammar: %s\n", what);
  std::abort();
}

// A text over the grammars' input limit does not parse.
void check_registration(int32_t result, const std::string& body, const char* what) {
  if (body.empty()) return check(result == 0, what);
  if (body.size() > 1023) return check(result == 1, what);
  check(result == 0 || result == 1, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  formula_list.clear();
  range_item_list.clear();

  const char* const text = reinterpret_cast<const char*>(data);
  const std::string body(text, strnlen(text, size));
  const std::string call =
      body.size() < size ? std::string(text + body.size() + 1, strnlen(text + body.size() + 1, size - body.size() - 1))
                         : std::string("f(1,2)");

  check_registration(KSTR_AddFormula("Fuzz", "f(x, y)", body.c_str()), body, "KSTR_AddFormula of the body");
  check_registration(KSTR_AddFormula("Fuzz", "g(a)", call.c_str()), call, "KSTR_AddFormula of the call");
  check(KSTR_AddRangeItem(call.c_str(), "A", "1", "9") == 1, "KSTR_AddRangeItem of the call");
  check(KSTR_AddRangeItem(body.c_str(), "3", "B", "F") == 1, "KSTR_AddRangeItem of the body");

  check(KSTR_DeleteFormula("Fuzz", call.c_str()) == 1, "KSTR_DeleteFormula by the call");
  check(KSTR_DeleteRangeItems() == 1, "KSTR_DeleteRangeItems");
  check(KSTR_FreeRangeList() == 0, "KSTR_FreeRangeList after KSTR_DeleteRangeItems");
  return 0;
}
