// Fuzzes KSTR_query_range with arbitrary query texts against a fuzzed host.
// The input is the query text, then, behind a NUL, the host's part: its
// first four bytes choose the answers to the column names a, b, c and d
// (with a sheet part, without one, which fails the query, or no answer),
// and the rest are the evaluation answers in turn. Without a host part the
// host answers a fixed set and evaluates every formula by its length. A
// query answers -1, or the length of the terminated text it wrote.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "vandor.h"

namespace {

// Answers of under 40 characters spanning at most 40 rows; nullptr leaves a
// name unanswered.
constexpr const char* answer_addresses[] = {"Sheet1!$A$2:$A$40",
                                            "[Book1]Data!B7:B9",
                                            "Sheet1!$C$9",
                                            "D1:D4",
                                            nullptr,
                                            "Sheet1!A1",
                                            "Sheet1!$B:$B",
                                            "Sheet1!$B$2:$D$9",
                                            "'My Sheet'!$AB$3:$AB$40",
                                            "E9:E5",
                                            "Sheet1!E9:E5",
                                            "!A1:A3",
                                            "Sheet1!",
                                            "x!y!A1:A2",
                                            "",
                                            "Sheet1!$A$1:$A$1"};

struct FuzzedHost {
  const char* addresses[4] = {answer_addresses[0], answer_addresses[1], answer_addresses[2], answer_addresses[3]};
  std::string evaluations;  // one answer per byte, in turn; none: by the formula's length
  size_t next_evaluation = 0;
};
FuzzedHost host;

void KSTR_CALL look_up_address(BSTR, BSTR, BSTR name) {
  if (name[0] < 'a' || name[0] > 'd' || name[1] != 0) return;
  if (const char* address = host.addresses[name[0] - 'a']) KSTR_setAddrResult(address);
}

void KSTR_CALL evaluate(BSTR formula) {
  if (!host.evaluations.empty()) {
    // Mostly 0 and 1, sometimes an answer that only counts as false.
    static const int32_t answers[] = {0, 1, 1, 0, 2, -1, INT32_MAX, INT32_MIN};
    const unsigned char byte =
        static_cast<unsigned char>(host.evaluations[host.next_evaluation++ % host.evaluations.size()]);
    // An answer the host leaves out keeps the previous one.
    if (byte >= 0xF0) return;
    KSTR_setEvalResult(answers[byte % 8]);
    return;
  }
  size_t length = 0;
  while (formula[length] != 0) ++length;
  KSTR_setEvalResult(static_cast<int32_t>(length % 3));
}

bool is_name_character(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c != 0 && std::strchr("!$%&.:@^_", c) != nullptr);
}

// The longest answer that the query can have, its NUL included. Each
// character of the select list gives at most itself, and each select item
// at most its name or the runs of one column over at most 39 rows (20 runs
// of under 40 characters). A select item is a run of name characters of the
// prepared text, which holds at most one run more than the query per
// opening parenthesis or brace (where the preparation inserts a "#").
size_t longest_answer(const std::string& query) {
  size_t items = 0;
  bool in_run = false;
  for (const char c : query) {
    const bool name_character = is_name_character(static_cast<unsigned char>(c));
    if (name_character && !in_run) ++items;
    if (c == '(' || c == '{') ++items;
    in_run = name_character;
  }
  return query.size() + 800 * items + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* const text = reinterpret_cast<const char*>(data);
  const std::string query(text, strnlen(text, size));
  KSTR_Set_GetAddress_Func(&look_up_address);
  KSTR_Set_Eval_String_Func(&evaluate);
  host = FuzzedHost{};
  if (query.size() < size) {
    std::string part(text + query.size() + 1, size - query.size() - 1);
    for (size_t i = 0; i < 4 && !part.empty(); ++i) {
      host.addresses[i] = answer_addresses[static_cast<unsigned char>(part[0]) % std::size(answer_addresses)];
      part.erase(0, 1);
    }
    host.evaluations = part;
  }
  // Exactly as large as the answer can be, so that a write past it is seen;
  // not filled, since the library writes a terminated text first.
  const std::unique_ptr<char[]> result(new char[longest_answer(query)]);
  result[0] = 'x';
  const int32_t length = KSTR_query_range(query.c_str(), result.get());
  if (length < -1) std::abort();
  // A failure comes after the buffer was made the empty text.
  if (length == -1 && result[0] != '\0') std::abort();
  if (length >= 0 && std::strlen(result.get()) != static_cast<size_t>(length)) std::abort();
  return 0;
}
