// Evaluation of the worksheet formula texts that the query engine asks its
// host about, such as Sheet1!B2>10, sum(Sheet1!B2)>3 or Sheet1!A3="North":
// cell references (with an optional [book], sheet and $ signs), numbers,
// percentages, texts in double quotes, TRUE and FALSE, + - * / with their
// usual precedence, parentheses, the comparisons = <> < > <= >=, and the
// functions SUM, MIN, MAX, ABS and LEN. Comparisons follow the spreadsheet's
// rules: numbers sort before texts and texts before truth values, texts
// compare ignoring letter case, and a blank cell is 0 or the empty text.
#ifndef EXAMPLES_HOST_SIM_FORMULA_H
#define EXAMPLES_HOST_SIM_FORMULA_H

#include <string>
#include <string_view>

#include "examples/host_sim/sheet.h"

namespace host_sim {

struct Value {
  enum class Kind { blank, number, text, boolean, error };
  Kind kind = Kind::blank;
  double number = 0;
  std::string text;  // the text of a Text value, the name of an Error such as #NAME?
  bool boolean = false;
};

// The value of a formula text, with or without a leading "=". A text that is
// no formula evaluates to the error #VALUE!, as the spreadsheet's evaluation.
Value evaluate_formula(std::string_view formula, const Sheet& sheet);

// TRUE, FALSE, 12, 0.5, "North", #NAME? and so on.
std::string describe(const Value& value);

}  // namespace host_sim

#endif  // EXAMPLES_HOST_SIM_FORMULA_H
