/*
 * Plays the spreadsheet side of a query. The library calls the static callbacks, which find the
 * current host through a global pointer, record the call and hand the answer back through the
 * setters given at construction. Addresses come from one table, cell values and fixed formula
 * answers from two others, so a test fills these before it runs its query.
 */
#include "tests/range_query/fake_host.h"

#include <cstdlib>

#include "platform/automation.h"

namespace {

// The callbacks carry no context argument, so the host is found here. They use it unchecked: one
// host must be alive whenever the library may call, and a second one would take its place.
FakeHost* active_host = nullptr;

}  // namespace

std::string narrow(BSTR text) {
  // Keeps the low byte of each character and drops at most one final zero, so a counted terminator
  // does not spoil the map lookups.
  std::string result;
  const UINT length = SysStringLen(text);
  for (UINT i = 0; i < length; ++i) result += static_cast<char>(text[i]);
  if (!result.empty() && result.back() == '\0') result.pop_back();
  return result;
}

FakeHost::FakeHost(AnswerSetters setters) : setters_(setters) { active_host = this; }

FakeHost::~FakeHost() { active_host = nullptr; }

void FakeHost::add_column(const std::string& name, const std::string& sheet, const std::string& letters,
                          int32_t first_row, const std::vector<double>& values) {
  // Five values from row 2 end at row 6: "Sheet1!$B$2:$B$6". The cell keys carry no "$", matching
  // the formulas that the library sends.
  const int32_t last_row = first_row + static_cast<int32_t>(values.size()) - 1;
  addresses_[name] =
      sheet + "!$" + letters + "$" + std::to_string(first_row) + ":$" + letters + "$" + std::to_string(last_row);
  for (size_t i = 0; i < values.size(); ++i)
    cells_[sheet + "!" + letters + std::to_string(first_row + static_cast<int32_t>(i))] = values[i];
}

KstrGetAddressFunc FakeHost::address_callback() { return &FakeHost::on_address; }

KstrEvalStringFunc FakeHost::eval_callback() { return &FakeHost::on_eval; }

void KSTR_CALL FakeHost::on_address(BSTR book, BSTR sheet, BSTR name) {
  FakeHost& host = *active_host;
  const std::string column = narrow(name);
  // Recorded before the lookup, so names without an answer are listed too; for those the setter is
  // not called.
  host.address_calls.push_back({narrow(book), narrow(sheet), column, SysStringLen(name)});
  const auto found = host.addresses_.find(column);
  if (found != host.addresses_.end()) host.setters_.set_address(found->second.c_str());
}

void KSTR_CALL FakeHost::on_eval(BSTR formula) {
  FakeHost& host = *active_host;
  const std::string text = narrow(formula);
  host.evaluations.push_back(text);
  if (!host.silent_) host.setters_.set_eval(host.evaluate(text));
}

std::optional<double> FakeHost::operand_value(const std::string& operand) const {
  const auto cell = cells_.find(operand);
  if (cell != cells_.end()) return cell->second;
  char* end = nullptr;
  const double number = std::strtod(operand.c_str(), &end);
  // The empty operand needs its own check, because strtod stops at its end as if all had been
  // read. Trailing text, as in "5x", is refused.
  if (operand.empty() || *end != '\0') return std::nullopt;
  return number;
}

// An explicit answer, else "left op right" over cells and numbers: 1 when
// it holds, 0 otherwise and for any other text.
int32_t FakeHost::evaluate(const std::string& formula) const {
  const auto explicit_answer = formulas_.find(formula);
  if (explicit_answer != formulas_.end()) return explicit_answer->second;
  // Two-character operators come first: splitting "Sheet1!A2>=0" at ">" would leave "=0", which is
  // no number, and answer 0.
  for (const char* op : {"<=", ">=", "<>", "<", ">", "="}) {
    const size_t at = formula.find(op);
    if (at == std::string::npos) continue;
    const std::string o = op;
    const auto left = operand_value(formula.substr(0, at));
    const auto right = operand_value(formula.substr(at + o.size()));
    if (!left || !right) return 0;
    const double l = *left, r = *right;
    const bool holds = o == "<="   ? l <= r
                       : o == ">=" ? l >= r
                       : o == "<>" ? l != r
                       : o == "<"  ? l < r
                       : o == ">"  ? l > r
                                   : l == r;
    return holds ? 1 : 0;
  }
  return 0;
}
