/*
 * Computes a formula's value in one left-to-right pass, with no syntax tree in between. An
 * Evaluator serves a single call of evaluate_formula; its methods call each other from the
 * loosest-binding operators down to the single operand and share a read position that only moves
 * forward. Two kinds of failure stay apart: an error such as #DIV/0! is an ordinary Value that
 * travels up through the operators, while malformed text throws SyntaxError and ends the
 * evaluation.
 */
#include "examples/host_sim/formula.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "examples/host_sim/script.h"

namespace host_sim {

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_word_char(char c) { return is_letter(c) || is_digit(c) || c == '_' || c == '.' || c == '$'; }

Value number(double n) { return {Value::Kind::number, n, {}, false}; }
Value boolean(bool b) { return {Value::Kind::boolean, 0, {}, b}; }
Value error(std::string name) { return {Value::Kind::error, 0, std::move(name), false}; }

Value from_cell(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::blank:
      return {};
    case Cell::Kind::number:
      return number(cell.number);
    case Cell::Kind::text:
      return {Value::Kind::text, 0, cell.text, false};
  }
  return {};
}

std::string number_text(double n) {
  char text[64];
  // Without a precision, to_chars writes the shortest digits that read back as the same double,
  // whatever the locale: 0.25 gives 0.25.
  auto [last, status] = std::to_chars(text, text + sizeof text, n);
  return status == std::errc() ? std::string(text, last) : std::string("#NUM!");
}

// The number an arithmetic operand stands for, or the error it gives.
Value as_number(const Value& value) {
  switch (value.kind) {
    case Value::Kind::blank:
      return number(0);
    case Value::Kind::number:
      return value;
    case Value::Kind::boolean:
      return number(value.boolean ? 1 : 0);
    case Value::Kind::error:
      return value;
    case Value::Kind::text: {
      double n = 0;
      const std::string& t = value.text;
      auto [last, status] = std::from_chars(t.data(), t.data() + t.size(), n);
      // The whole text must be a number: "12" gives 12, but "12a" and " 12" are #VALUE!, since
      // from_chars stops at the a and does not skip leading blanks.
      if (!t.empty() && status == std::errc() && last == t.data() + t.size()) return number(n);
      return error("#VALUE!");
    }
  }
  return error("#VALUE!");
}

// Folds the letters A to Z only; other bytes stay as they are, so the result does not depend on a
// locale.
std::string folded(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// What a blank cell compares as beside a value of this kind: the empty text,
// FALSE or 0.
Value blank_beside(Value::Kind kind) {
  if (kind == Value::Kind::text) return {Value::Kind::text, 0, {}, false};
  if (kind == Value::Kind::boolean) return boolean(false);
  return number(0);
}

// Numbers sort before texts, texts before truth values.
int rank(Value::Kind kind) { return kind == Value::Kind::number ? 0 : kind == Value::Kind::text ? 1 : 2; }

// -1, 0 or 1 as a compares with b on the spreadsheet's order.
int compare(Value a, Value b) {
  // The order of these two lines settles two blanks: a becomes the number 0 first, then b becomes
  // 0 beside it, and they compare equal.
  if (a.kind == Value::Kind::blank) a = blank_beside(b.kind);
  if (b.kind == Value::Kind::blank) b = blank_beside(a.kind);
  if (rank(a.kind) != rank(b.kind)) return rank(a.kind) < rank(b.kind) ? -1 : 1;
  switch (a.kind) {
    case Value::Kind::number:
      return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    case Value::Kind::text: {
      int order = folded(a.text).compare(folded(b.text));
      return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    default:
      return a.boolean == b.boolean ? 0 : a.boolean ? 1 : -1;
  }
}

// Thrown when the text cannot be read on as a formula. It carries nothing, because
// evaluate_formula turns each one into the same #VALUE!.
struct SyntaxError {};

// Recursive descent over the formula text, evaluating as it goes.
class Evaluator {
 public:
  Evaluator(std::string_view text, const Sheet& sheet) : text_(text), sheet_(sheet) {}

  Value formula() {
    skip_blanks();
    if (accept('=')) skip_blanks();
    Value value = comparison();
    skip_blanks();
    // Text left over after a complete expression, as in "1 2", makes the whole formula malformed.
    if (pos_ != text_.size()) throw SyntaxError{};
    return value;
  }

 private:
  Value comparison() {
    Value left = additive();
    // Comparisons chain from the left: 1<2<3 first gives TRUE, then compares TRUE with 3, and as
    // truth values sort after numbers the result is FALSE.
    for (;;) {
      skip_blanks();
      std::string op;
      if (accept('<'))
        op = accept('=') ? "<=" : accept('>') ? "<>" : "<";
      else if (accept('>'))
        op = accept('=') ? ">=" : ">";
      else if (accept('='))
        op = "=";
      else
        return left;
      Value right = additive();
      // The right side has been parsed by now, so after an error the loop still reads on to the
      // end and malformed text further along is still noticed. Of two errors the left one is kept.
      if (left.kind == Value::Kind::error) continue;
      if (right.kind == Value::Kind::error) {
        left = right;
        continue;
      }
      int order = compare(left, right);
      left = boolean(op == "="    ? order == 0
                     : op == "<>" ? order != 0
                     : op == "<"  ? order < 0
                     : op == ">"  ? order > 0
                     : op == "<=" ? order <= 0
                                  : order >= 0);
    }
  }

  Value additive() {
    Value left = term();
    for (;;) {
      skip_blanks();
      char op = peek();
      if (op != '+' && op != '-') return left;
      ++pos_;
      // Folding each result into left groups from the left, so 10-4-3 is 3. Taking whole terms as
      // operands makes 2+3*4 come to 14.
      left = arithmetic(op, left, term());
    }
  }

  Value term() {
    Value left = unary();
    for (;;) {
      skip_blanks();
      char op = peek();
      if (op != '*' && op != '/') return left;
      ++pos_;
      left = arithmetic(op, left, unary());
    }
  }

  Value unary() {
    skip_blanks();
    // A minus is worked out as 0 - x, which also turns the operand into a number: -"a" is #VALUE!.
    // A plus returns its operand unconverted, so +"a" stays a text.
    if (accept('-')) return arithmetic('-', number(0), unary());
    if (accept('+')) return unary();
    return percent();
  }

  // Binds tighter than a sign, and each further sign divides by 100 again: 50%% is 0.005.
  Value percent() {
    Value value = primary();
    while (accept('%')) value = arithmetic('/', value, number(100));
    return value;
  }

  static Value arithmetic(char op, const Value& a, const Value& b) {
    Value x = as_number(a), y = as_number(b);
    // Both operands are evaluated before the call; when both are errors, the left one is the
    // result.
    if (x.kind == Value::Kind::error) return x;
    if (y.kind == Value::Kind::error) return y;
    switch (op) {
      case '+':
        return number(x.number + y.number);
      case '-':
        return number(x.number - y.number);
      case '*':
        return number(x.number * y.number);
      default:
        return y.number == 0 ? error("#DIV/0!") : number(x.number / y.number);
    }
  }

  Value primary() {
    skip_blanks();
    char c = peek();
    if (c == '(') {
      ++pos_;
      Value value = comparison();
      skip_blanks();
      expect(')');
      return value;
    }
    if (c == '"') return text_literal();
    if (is_digit(c) || c == '.') return number_literal();
    // The prefix is a temporary string that reference sees through a view; it lives until
    // reference has returned.
    if (c == '[' || c == '\'') return reference(sheet_prefix());
    if (!is_word_char(c)) throw SyntaxError{};
    // What the word means depends on what follows it: a "!" makes it a sheet name, a "(" a
    // function name. Only then is it tried as TRUE, FALSE or a cell address.
    std::string_view word = take_word();
    if (accept('!')) return reference(word);
    skip_blanks();
    if (peek() == '(') return function(word);
    if (equal_ignoring_case(word, "TRUE")) return boolean(true);
    if (equal_ignoring_case(word, "FALSE")) return boolean(false);
    auto cell = cell_of(word);
    return cell ? *cell : error("#NAME?");
  }

  Value text_literal() {
    expect('"');
    std::string text;
    for (;;) {
      if (pos_ >= text_.size()) throw SyntaxError{};
      char c = text_[pos_++];
      if (c != '"') {
        text += c;
      } else if (accept('"')) {
        // A doubled quote stands for one quote inside the text, so "a""b" is read as a"b; a single
        // one ends it.
        text += '"';
      } else {
        return {Value::Kind::text, 0, std::move(text), false};
      }
    }
  }

  Value number_literal() {
    std::size_t start = pos_;
    while (is_digit(peek())) ++pos_;
    if (accept('.'))
      while (is_digit(peek())) ++pos_;
    double n = 0;
    auto [last, status] = std::from_chars(text_.data() + start, text_.data() + pos_, n);
    // A letter right after the digits is refused, so 2B is malformed and not the number 2 followed
    // by a word. Exponents such as 1e5 are refused the same way.
    if (status != std::errc() || last != text_.data() + pos_ || is_letter(peek())) throw SyntaxError{};
    return number(n);
  }

  // [book]sheet! or 'sheet name'! or '[book]sheet name'!; the sheet part
  // of the reference that follows.
  std::string sheet_prefix() {
    std::string sheet;
    if (accept('\'')) {
      for (;;) {
        if (pos_ >= text_.size()) throw SyntaxError{};
        char c = text_[pos_++];
        // Two apostrophes in a row stand for one in the name: 'It''s'! names the sheet It's.
        if (c == '\'' && !accept('\'')) break;
        sheet += c;
      }
    } else {
      expect('[');
      sheet = "[";
      while (pos_ < text_.size() && peek() != ']') sheet += text_[pos_++];
      expect(']');
      sheet += ']';
      sheet += take_word();
    }
    expect('!');
    return sheet;
  }

  // The cell that the text after a sheet part names, on that sheet.
  Value reference(std::string_view sheet) {
    std::string_view book;
    if (!sheet.empty() && sheet.front() == '[') {
      std::size_t close = sheet.find(']');
      book = sheet.substr(1, close - 1);
      sheet = sheet.substr(close + 1);
    }
    std::string_view address = take_word();
    // The address has been consumed but not examined here, so an unknown sheet gives #REF!
    // whatever word follows, while a word that is no address on a known sheet is a syntax error.
    if (!sheet_.is_workbook(book) || sheet.empty() || !sheet_.is_sheet(sheet)) return error("#REF!");
    auto cell = cell_of(address);
    if (!cell) throw SyntaxError{};
    return *cell;
  }

  // The value of an A1 address such as B2 or $B$2, when the word is one.
  std::optional<Value> cell_of(std::string_view word) const {
    std::size_t i = 0;
    if (i < word.size() && word[i] == '$') ++i;
    std::size_t letters_start = i;
    while (i < word.size() && is_letter(word[i])) ++i;
    std::string_view letters = word.substr(letters_start, i - letters_start);
    if (i < word.size() && word[i] == '$') ++i;
    std::size_t digits_start = i;
    while (i < word.size() && is_digit(word[i])) ++i;
    std::string_view digits = word.substr(digits_start, i - digits_start);
    int column = Sheet::column_number(letters);
    int row = 0;
    auto status = std::from_chars(digits.data(), digits.data() + digits.size(), row).ec;
    // The whole word must be used up, and a row that is 0 or too large for an int is no address.
    // For $B$2 the letters are B and the digits 2.
    if (i != word.size() || column == 0 || digits.empty() || status != std::errc() || row < 1) return std::nullopt;
    return from_cell(sheet_.cell(column, row));
  }

  Value function(std::string_view name) {
    expect('(');
    std::vector<Value> arguments;
    skip_blanks();
    if (!accept(')')) {
      // Arguments are evaluated before the name is looked at, so malformed arguments of an unknown
      // function give #VALUE! and not #NAME?.
      do arguments.push_back(comparison());
      while ((skip_blanks(), accept(',')));
      expect(')');
    }
    if (equal_ignoring_case(name, "SUM") || equal_ignoring_case(name, "MIN") || equal_ignoring_case(name, "MAX"))
      return aggregate(name, arguments);
    bool abs = equal_ignoring_case(name, "ABS"), len = equal_ignoring_case(name, "LEN");
    if (!abs && !len) return error("#NAME?");
    if (arguments.size() != 1) return error("#VALUE!");
    if (arguments[0].kind == Value::Kind::error) return arguments[0];
    if (len) return number(static_cast<double>(describe_plain(arguments[0]).size()));
    Value x = as_number(arguments[0]);
    return x.kind == Value::Kind::error ? x : number(std::fabs(x.number));
  }

  static Value aggregate(std::string_view name, const std::vector<Value>& arguments) {
    bool sum = equal_ignoring_case(name, "SUM"), min = equal_ignoring_case(name, "MIN");
    std::optional<double> result;
    for (const Value& argument : arguments) {
      // Blanks are passed over rather than counted as 0, so MIN of a blank cell and 5 is 5. With
      // no values at all the result is 0.
      if (argument.kind == Value::Kind::blank) continue;
      Value x = as_number(argument);
      if (x.kind == Value::Kind::error) return x;
      if (!result)
        result = x.number;
      else if (sum)
        *result += x.number;
      else if (min)
        *result = std::fmin(*result, x.number);
      else
        *result = std::fmax(*result, x.number);
    }
    return number(result.value_or(0));
  }

  // A value as its text, for LEN.
  static std::string describe_plain(const Value& value) {
    switch (value.kind) {
      case Value::Kind::blank:
        return "";
      case Value::Kind::number:
        return number_text(value.number);
      case Value::Kind::text:
        return value.text;
      case Value::Kind::boolean:
        return value.boolean ? "TRUE" : "FALSE";
      case Value::Kind::error:
        return value.text;
    }
    return "";
  }

  // Never returns an empty word: a missing one, as after the "!" in "Sheet1!", throws. The view
  // points into the formula text.
  std::string_view take_word() {
    std::size_t start = pos_;
    while (pos_ < text_.size() && is_word_char(text_[pos_])) ++pos_;
    if (pos_ == start) throw SyntaxError{};
    return text_.substr(start, pos_ - start);
  }

  // The NUL returned at the end matches no operator, digit or word character, so the scanning
  // loops stop there without a bounds test of their own.
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool accept(char c) {
    if (peek() != c || pos_ >= text_.size()) return false;
    ++pos_;
    return true;
  }
  void expect(char c) {
    if (!accept(c)) throw SyntaxError{};
  }
  void skip_blanks() {
    while (peek() == ' ' || peek() == '\t') ++pos_;
  }

  // A view and a reference, not copies: the formula text and the sheet must outlive the Evaluator.
  std::string_view text_;
  const Sheet& sheet_;
  std::size_t pos_ = 0;
};

}  // namespace

// SyntaxError is caught here and goes no further. An empty formula has no operand to read, so it
// gives #VALUE! as well.
Value evaluate_formula(std::string_view formula, const Sheet& sheet) {
  try {
    return Evaluator(formula, sheet).formula();
  } catch (const SyntaxError&) {
    return error("#VALUE!");
  }
}

// Texts come out quoted, which tells the text "12" from the number 12; LEN uses describe_plain
// instead, so that quotes are not counted.
std::string describe(const Value& value) {
  switch (value.kind) {
    case Value::Kind::blank:
      return "blank";
    case Value::Kind::number:
      return number_text(value.number);
    case Value::Kind::text:
      return quoted(value.text);
    case Value::Kind::boolean:
      return value.boolean ? "TRUE" : "FALSE";
    case Value::Kind::error:
      return value.text;
  }
  return "";
}

}  // namespace host_sim
