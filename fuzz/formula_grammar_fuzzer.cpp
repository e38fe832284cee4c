// Fuzzes the formula grammar and the call grammar through the exports that
// parse. The input is two texts separated by a NUL: a formula body and a
// call. Each goes through both grammars: the body is registered as the body
// of f(x, y) and as a range-item pattern, the call as the body of g(a) and
// as a pattern; then the call is checked for cycles, analysed, resolved and
// used as a lookup name, and the walks over the scope run. Every answer
// must be one that the arguments allow.
//
// Every input starts from an empty formula table and range-item list.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "formula_engine/engine_state.h"
#include "tessary.h"

namespace {

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "formula grammar: %s\n", what);
  std::abort();
}

// A text result: its length, with the text and zeros behind it up to 1024
// bytes; -2 (too long) or -1 (the request failed) with the buffer untouched.
void check_text_result(int32_t result, const char* buffer, const char* what) {
  if (result < 0) {
    check(result == -1 || result == -2, what);
    for (int i = 0; i < TESSARY_BUFFER_SIZE; ++i) check(buffer[i] == '\x7f', what);
    return;
  }
  check(result <= 1023 && strnlen(buffer, TESSARY_BUFFER_SIZE) == static_cast<size_t>(result), what);
  for (int i = result; i < TESSARY_BUFFER_SIZE; ++i) check(buffer[i] == '\0', what);
}

// A caller's buffer of exactly 1024 bytes on the heap, so that a write past
// its end is seen, filled with a mark that the exports never write.
struct CallerBuffer {
  CallerBuffer() : bytes(new char[TESSARY_BUFFER_SIZE]) { std::memset(bytes.get(), '\x7f', TESSARY_BUFFER_SIZE); }
  char* get() { return bytes.get(); }
  std::unique_ptr<char[]> bytes;
};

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

  // The walks: f's body may call f and g, g's body f and g.
  const int32_t cyclic = KSTR_CheckCyclic("Fuzz", call.c_str());
  check(cyclic == 0 || cyclic == 1, "KSTR_CheckCyclic");
  check(KSTR_IsDdeFormat("Fuzz", "f") >= 0 && KSTR_IsDdeFormat("Fuzz", call.c_str()) >= 0, "KSTR_IsDdeFormat");
  check(KSTR_DoDependencyAnalysis() == 1, "KSTR_DoDependencyAnalysis");
  for (const char* position : {"7", "D"}) {
    CallerBuffer resolved;
    check_text_result(KSTR_ResolveFormula("Fuzz", call.c_str(), position, resolved.get()), resolved.get(),
                      "KSTR_ResolveFormula of the call");
  }
  CallerBuffer resolved_f, dependencies, dependencies_f, order, links;
  check_text_result(KSTR_ResolveFormula("Fuzz", "f(1,g(2))", "3", resolved_f.get()), resolved_f.get(),
                    "KSTR_ResolveFormula of f");
  check_text_result(KSTR_GetDependencies("Fuzz", call.c_str(), dependencies.get()), dependencies.get(),
                    "KSTR_GetDependencies of the call");
  check_text_result(KSTR_GetDependencies("Fuzz", "f(1,B)", dependencies_f.get()), dependencies_f.get(),
                    "KSTR_GetDependencies of f");
  check_text_result(KSTR_GetDependencyOrder("Fuzz", order.get()), order.get(), "KSTR_GetDependencyOrder");
  check_text_result(KSTR_GetLinkFiles("Fuzz", links.get()), links.get(), "KSTR_GetLinkFiles");

  check(KSTR_DeleteFormula("Fuzz", call.c_str()) == 1, "KSTR_DeleteFormula by the call");
  check(KSTR_DeleteRangeItems() == 1, "KSTR_DeleteRangeItems");
  check(KSTR_FreeRangeList() == 0, "KSTR_FreeRangeList after KSTR_DeleteRangeItems");
  return 0;
}
