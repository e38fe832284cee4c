/*
 * Answers a query's two kinds of callback from one simulated sheet. serve_queries stores the sheet
 * and both setters in a single shared record, which the callbacks read because their signatures
 * carry no context; it has to run before a query for them to have anything to answer with. Each
 * callback narrows its wide texts to ANSI, works out the answer, prints it and only then hands it
 * to the setter. Exceptions are caught and printed, so none passes into the calling library.
 */
#include "examples/host_sim/callbacks.h"

#include <cstdio>
#include <string>

#include "examples/host_sim/formula.h"
#include "examples/host_sim/output.h"
#include "examples/host_sim/script.h"

namespace host_sim {

namespace {

struct Host {
  const Sheet* sheet = nullptr;
  AddressSetter set_address = nullptr;
  AnswerSetter set_answer = nullptr;
};

// Until serve_queries fills it, all three pointers are null: lookups find no address, formulas
// yield a default Value, and no setter is called.
Host host;

// Windows-1252 characters 0x80 to 0x9F, the rest of the code page being
// Latin-1; 0 marks the five unassigned bytes.
constexpr char16_t windows_1252_high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A unit found in the table becomes 0x80 plus its index, so 0x201A at index 2 gives 0x82. The zero
// marks cannot match, since unit 0 has already returned; whatever is not found becomes '?'.
char ansi_byte(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit < 0x100)) return static_cast<char>(unit);
  for (int i = 0; i < 32; ++i)
    if (windows_1252_high[i] == unit) return static_cast<char>(0x80 + i);
  return '?';
}

// The text of an automation string that Vandor converted from ANSI; its
// length counts a final zero character, so the text ends at the first one.
std::string narrow(BSTR text) {
  std::string out;
  if (!text) return out;
  for (const OLECHAR* unit = text; *unit; ++unit) out += ansi_byte(static_cast<char16_t>(*unit));
  return out;
}

void KSTR_CALL look_up_address(BSTR workbook_text, BSTR sheet_text, BSTR name_text) {
  try {
    std::string workbook = narrow(workbook_text), sheet = narrow(sheet_text), name = narrow(name_text);
    std::optional<std::string> address;
    if (host.sheet && host.sheet->is_workbook(workbook) && host.sheet->is_sheet(sheet))
      address = host.sheet->column_address(name);
    print_own_line("    host address(" + quoted(workbook) + ", " + quoted(sheet) + ", " + quoted(name) + ") -> " +
                   (address ? quoted(*address) : "no answer"));
    // With no address the setter is not called at all, which is how a name is left unanswered.
    if (address && host.set_address) host.set_address(address->c_str());
  } catch (...) {
    print_own_line("    host address lookup failed");
  }
}

void KSTR_CALL evaluate(BSTR formula_text) {
  try {
    std::string formula = narrow(formula_text);
    Value value = host.sheet ? evaluate_formula(formula, *host.sheet) : Value{};
    // Only a boolean true counts as 1. A number, even a nonzero one, answers 0, and its
    // description is added to the printed line.
    int32_t answer = value.kind == Value::Kind::boolean && value.boolean ? 1 : 0;
    std::string shown = value.kind == Value::Kind::boolean ? "" : " (" + describe(value) + ")";
    print_own_line("    host eval(" + quoted(formula) + ") -> " + std::to_string(answer) + shown);
    if (host.set_answer) host.set_answer(answer);
  } catch (...) {
    print_own_line("    host evaluation failed");
  }
}

}  // namespace

// Only the sheet's address is kept, and a later call replaces all three pointers together.
void serve_queries(const Sheet& sheet, AddressSetter set_address, AnswerSetter set_answer) {
  host = {&sheet, set_address, set_answer};
}

KstrGetAddressFunc address_callback() { return &look_up_address; }
KstrEvalStringFunc eval_callback() { return &evaluate; }

}  // namespace host_sim
