/*
 * Turns the parsed clause into one answer per data row, in three steps that share a
 * ConditionTable: expand_conditions builds and prints the entries, evaluate_cells fills is_true
 * for the operands through the host, and matching_rows combines those values. The steps must run
 * in that order with the same row_count, because matching_rows indexes is_true by row. Names must
 * be resolved beforehand, since the prefix and first_row found in ref_list fix the pieces of an
 * entry.
 */
#include "range_query/condition_table.h"

#include <cstdio>
#include <stdexcept>

#include "range_query/callback_string.h"
#include "range_query/decimal.h"
#include "range_query/query_state.h"

namespace {

// Output to stdout gathered in large pieces.
class ChunkedPrinter {
 public:
  ~ChunkedPrinter() { flush(); }
  std::string& buffer() { return buffer_; }
  void maybe_flush() {
    if (buffer_.size() >= 1 << 16) flush();
  }
  void flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
    buffer_.clear();
  }

 private:
  std::string buffer_;
};

// The entries "|", "&", "(" and ")", exactly: those the grammar makes for
// or, and and the parentheses of the clause.
char connective_of(const ConditionEntry& entry) {
  if (entry.pieces.size() != 1 || entry.pieces[0].numbered || entry.pieces[0].text.size() != 1) return 0;
  const char c = entry.pieces[0].text[0];
  return c == '|' || c == '&' || c == '(' || c == ')' ? c : 0;
}

// name_cursor runs on from entry to entry, so the entries must be expanded in clause order for
// each "~" to meet its own name. A resolved name closes its piece, because the row number comes
// directly after the piece's text: "~>5" with prefix Sheet1!B and first_row 2 gives the numbered
// piece "Sheet1!B" and the piece ">5", and row 1 reads Sheet1!B3>5.
ConditionEntry expand_entry(const std::string& condition, size_t& name_cursor) {
  ConditionEntry entry;
  entry.pieces.emplace_back();
  for (char c : condition) {
    if (c != '~') {
      entry.pieces.back().text += c;
      continue;
    }
    const FieldRef& name = ref_list.at(name_cursor++);
    if (name.prefix.empty()) {
      entry.pieces.back().text += name.name;
    } else {
      ConditionEntry::Piece& piece = entry.pieces.back();
      piece.text += name.prefix;
      piece.numbered = true;
      piece.first_row = name.first_row;
      entry.pieces.emplace_back();
    }
  }
  // A resolved name at the very end leaves an empty piece behind it; the size test keeps the
  // single piece of an empty entry.
  if (entry.pieces.size() > 1 && entry.pieces.back().text.empty()) entry.pieces.pop_back();
  entry.connective = connective_of(entry);
  return entry;
}

void print_cells(const ConditionTable& cond_table, int64_t row_count) {
  ChunkedPrinter printer;
  std::string& out = printer.buffer();
  for (size_t c = 0; c < cond_table.size(); ++c) {
    for (int64_t r = 0; r < row_count; ++r) {
      out += ' ';
      append_decimal(out, static_cast<int64_t>(c));
      out += ',';
      append_decimal(out, r);
      out += ',';
      cond_table[c].append_cell_text(r, out);
      out += ' ';
      printer.maybe_flush();
    }
  }
}

// The clause in postfix order: entry indices for operands, '&' and '|' for
// the connectives. The order depends only on which entries are connectives,
// so one program serves every row.
enum : int32_t { and_operation = -1, or_operation = -2 };

// Operands go straight into the program, while connectives wait on a stack until a connective that
// binds no tighter, or a closing parenthesis, releases them. The entries a, |, b, &, c at indices
// 0 to 4 give 0 2 4 and or, so "&" is applied before "|".
std::vector<int32_t> postfix_program(const ConditionTable& cond_table) {
  std::vector<int32_t> program;
  // This first "(" is the partner of the final pop_until_open, which releases the connectives
  // still waiting at the end of the clause.
  std::vector<char> operators{'('};
  auto pop_until_open = [&]() {
    while (!operators.empty() && operators.back() != '(') {
      program.push_back(operators.back() == '&' ? and_operation : or_operation);
      operators.pop_back();
    }
    // A surplus ")" may already have taken the first "(", so the stack can be empty here.
    if (!operators.empty()) operators.pop_back();
  };
  for (size_t c = 0; c < cond_table.size(); ++c) {
    switch (cond_table[c].connective) {
      case 0:
        program.push_back(static_cast<int32_t>(c));
        break;
      case '|':
        while (!operators.empty() && (operators.back() == '|' || operators.back() == '&')) {
          program.push_back(operators.back() == '&' ? and_operation : or_operation);
          operators.pop_back();
        }
        operators.push_back('|');
        break;
      case '&':
        while (!operators.empty() && operators.back() == '&') {
          program.push_back(and_operation);
          operators.pop_back();
        }
        operators.push_back('&');
        break;
      case '(':
        operators.push_back('(');
        break;
      case ')':
        pop_until_open();
        break;
    }
  }
  pop_until_open();
  return program;
}

}  // namespace

void ConditionEntry::append_cell_text(int64_t row, std::string& out) const {
  for (const Piece& piece : pieces) {
    out += piece.text;
    if (piece.numbered) append_decimal(out, piece.first_row + row);
  }
}

ConditionTable expand_conditions(int64_t row_count) {
  ConditionTable cond_table;
  cond_table.reserve(static_cast<size_t>(cond_last) + 1);
  size_t name_cursor = 0;
  for (int32_t c = 0; c <= cond_last; ++c) cond_table.push_back(expand_entry(cond_list[c], name_cursor));
  print_cells(cond_table, row_count);
  return cond_table;
}

void evaluate_cells(ConditionTable& cond_table, int64_t row_count) {
  std::string text;
  for (ConditionEntry& entry : cond_table) {
    if (entry.is_operator()) continue;
    entry.is_true.assign(static_cast<size_t>(row_count), 0);
    for (int64_t r = 0; r < row_count; ++r) {
      text.clear();
      // The host may clear its callback from inside a callback: the query
      // then ends, as one that starts without it does.
      if (!eval_string_func) throw std::runtime_error("the evaluation callback was cleared during the query");
      entry.append_cell_text(r, text);
      const CallbackString formula = to_bstr(text.c_str());
      eval_string_func(formula.get());
      // The host answers through the shared eval_result. The comparison stores just 0 or 1, so an
      // answer of -1 is false, and matching_rows can combine the values with bitwise "&" and "|".
      entry.is_true[static_cast<size_t>(r)] = eval_result == 1;
    }
  }
}

std::vector<uint8_t> matching_rows(const ConditionTable& cond_table, int64_t row_count) {
  const std::vector<int32_t> program = postfix_program(cond_table);
  std::vector<uint8_t> matches(static_cast<size_t>(row_count));
  std::vector<uint8_t> values;
  // A value missing below a connective (a malformed clause) counts as false.
  auto pop = [&values]() -> uint8_t {
    if (values.empty()) return 0;
    const uint8_t value = values.back();
    values.pop_back();
    return value;
  };
  // For the program 0 2 4 and or with the values 1, 0 and 1, the "and" leaves 0 above the first 1,
  // and the "or" then leaves 1: the row matches.
  for (int64_t r = 0; r < row_count; ++r) {
    values.clear();
    for (int32_t step : program) {
      if (step >= 0) {
        values.push_back(cond_table[static_cast<size_t>(step)].is_true[static_cast<size_t>(r)]);
        continue;
      }
      const uint8_t right = pop();
      const uint8_t left = pop();
      values.push_back(step == and_operation ? (left & right) : (left | right));
    }
    // A clause that leaves no value, such as one of parentheses alone, matches no row.
    matches[static_cast<size_t>(r)] = !values.empty() && values.back() == 1;
  }
  return matches;
}
