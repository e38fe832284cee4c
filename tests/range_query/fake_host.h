// A small host for the query tests: it answers address lookups from a table
// of columns, evaluates the comparisons it is sent against the cells of
// those columns, and records every callback.
#ifndef TESTS_RANGE_QUERY_FAKE_HOST_H
#define TESTS_RANGE_QUERY_FAKE_HOST_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "include/vandor.h"

// The library's two answer setters, as the host reaches them.
struct AnswerSetters {
  decltype(&KSTR_setAddrResult) set_address;
  decltype(&KSTR_setEvalResult) set_eval;
};

struct AddressCall {
  std::string book, sheet, name;
  uint32_t name_length;  // of the automation string, its final zero included
  bool operator==(const AddressCall&) const = default;
};

class FakeHost {
 public:
  explicit FakeHost(AnswerSetters setters);
  ~FakeHost();

  // A column of numbers at sheet!letters first_row..: the name answers with
  // sheet!$L$first:$L$last, and every cell takes part in comparisons.
  void add_column(const std::string& name, const std::string& sheet, const std::string& letters, int32_t first_row,
                  const std::vector<double>& values);
  // An explicit address answer for a name (looked up before the columns).
  void answer_address(const std::string& name, const std::string& address) { addresses_[name] = address; }
  // An explicit evaluation answer for a formula text.
  void answer_formula(const std::string& formula, int32_t answer) { formulas_[formula] = answer; }
  // When set, every evaluation is left unanswered.
  void stay_silent_on_evaluation(bool silent) { silent_ = silent; }

  // The callbacks to register.
  static KstrGetAddressFunc address_callback();
  static KstrEvalStringFunc eval_callback();

  std::vector<AddressCall> address_calls;
  std::vector<std::string> evaluations;

 private:
  static void KSTR_CALL on_address(BSTR book, BSTR sheet, BSTR name);
  static void KSTR_CALL on_eval(BSTR formula);
  std::optional<double> operand_value(const std::string& operand) const;
  int32_t evaluate(const std::string& formula) const;

  AnswerSetters setters_;
  std::map<std::string, std::string> addresses_;
  std::map<std::string, double> cells_;
  std::map<std::string, int32_t> formulas_;
  bool silent_ = false;
};

// The text of an automation string (its final zero, when present, dropped).
std::string narrow(BSTR text);

#endif  // TESTS_RANGE_QUERY_FAKE_HOST_H
