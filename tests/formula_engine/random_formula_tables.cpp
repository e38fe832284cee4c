/*
 * Builds random formula tables from a seed and puts them into the engine's global lists,
 * formula_list and range_item_list. A fresh TableMaker draws the heads first, then registrations
 * whose bodies refer to those heads, and last the range items and the queries. Bodies grow as text
 * by mutual recursion between expressions, terms, formula references and argument lists.
 * register_table replaces what the global lists hold with a table, and formula_flags reads the
 * flags back from there.
 */
#include "tests/formula_engine/random_formula_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "formula_engine/engine_state.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/table/range_items.h"
#include "tests/support/captured_output.h"
#include "tests/support/xorshift_random.h"

namespace {

// The tables' generator, with choices of items and chances.
class Random : public XorshiftRandom {
 public:
  // Unsigned arithmetic wraps at 2^32 and the factor is odd, so distinct seeds stay distinct, and
  // neighbours start far apart: seed 1 gives 2654435762, seed 2 gives 1013904227.
  explicit Random(uint32_t seed) : XorshiftRandom(seed * 2654435761u + 1) {}
  bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
  template <typename T, std::size_t N>
  const T& pick(const std::array<T, N>& items) {
    return items[below(N)];
  }
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[below(items.size())];
  }
};

// The word as written in a body: ";" and "(" in a head are escaped.
std::string as_word(std::string_view name) {
  // A space is escaped too, while "#" stays bare: "a;b" becomes a\;b and "#g" is written as it is.
  std::string word;
  for (char c : name) {
    if (c == ';' || c == '(' || c == ' ') word.push_back('\\');
    word.push_back(c);
  }
  return word;
}

// Leaves about three names in four as they are; in the rest, each letter a to z has an even chance
// of becoming a capital. A definition and the references to it can thus differ in case.
std::string vary_case(Random& random, std::string_view name) {
  std::string varied(name);
  if (random.chance(25)) {
    for (char& c : varied) {
      if (c >= 'a' && c <= 'z' && random.chance(50)) c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return varied;
}

class TableMaker {
 public:
  explicit TableMaker(uint32_t seed) : random_(seed) {}

  // Runs once per maker, since heads_ and the lists of table_ are appended to. The heads must come
  // first: registrations and bodies pick from heads_, which must not be empty then, and 2 +
  // below(9) gives 2 to 10 of them.
  RandomTable make() {
    const std::size_t formula_count = 2 + random_.below(9);
    for (std::size_t i = 0; i < formula_count; ++i) heads_.push_back(random_head(i));
    // Each registration picks its head afresh, so with 5 heads and 7 registrations at least two
    // repeat a head, and some heads may get no formula at all.
    const std::size_t registrations = formula_count + random_.below(4);
    for (std::size_t i = 0; i < registrations; ++i) table_.formulas.push_back(random_registration());
    const std::size_t items = random_.below(4);
    for (std::size_t i = 0; i < items; ++i) table_.range_items.push_back(random_range_item());
    table_.query_scopes = {"Book1", "BOOK1", "book2", "Sheet", "", "Book1_GEN_", "Other"};
    // The heads go in unescaped and in their own case, unlike in bodies: f0 yields the names f0,
    // f0(1, 2) and #f0 and the calls f0, f0(A1,B) and f0(7).
    for (const std::string& head : heads_) {
      table_.query_names.push_back(head);
      table_.query_names.push_back(head + "(1, 2)");
      table_.query_names.push_back("#" + head);
      table_.query_calls.push_back(head);
      table_.query_calls.push_back(head + "(A1,B)");
      table_.query_calls.push_back(head + "(7)");
    }
    table_.query_names.push_back("nothing");
    table_.query_calls.push_back("nothing(1)");
    return table_;
  }

 private:
  static constexpr std::array<std::string_view, 9> scopes = {"Book1", "Book1", "book1",      "BOOK1",     "book2",
                                                             "Sheet", "",      "Book1_GEN_", "book2_gen_"};

  std::string random_head(std::size_t i) {
    // Five draws in 24 give a head without the number i, so it can occur twice in a table; the
    // others, such as f3, are unique. The head offset is also a name that random_term writes calls
    // to.
    switch (random_.below(24)) {
      case 0:
        return "offset";
      case 1:
        return "a;b";
      case 2:
        return "b";
      case 3:
        return "";
      case 4:
        return "#g";
      default:
        return "f" + std::to_string(i);
    }
  }

  FormulaRegistration random_registration() {
    FormulaRegistration registration;
    registration.scope = std::string(random_.pick(scopes));
    const std::string& head = random_.pick(heads_);
    registration.definition = vary_case(random_, head);
    switch (random_.below(4)) {
      case 0:
        registration.definition += "(x)";
        break;
      case 1:
        registration.definition += "(x, y)";
        break;
      default:
        // Without this an empty head would leave the definition without any text.
        if (head.empty()) registration.definition += "()";
        break;
    }
    // Of 20 draws one gives a null body, one an empty body, one a body cut off after an operator,
    // and 17 a whole expression.
    const std::size_t kind = random_.below(20);
    if (kind == 0) {
      registration.body = std::nullopt;
    } else if (kind == 1) {
      registration.body = "";
    } else if (kind == 2) {
      registration.body = random_expression(2) + "+";  // does not parse
    } else {
      registration.body = random_expression(3);
    }
    return registration;
  }

  RangeItemRegistration random_range_item() {
    static constexpr std::array<std::string_view, 13> patterns = {
        "r1",     "r2",       "r1(1)",      "f1",     "s(x)", "f0(A1,B)", "R1(x)",
        "r1(#x)", "r1(x(1))", "r1(X(2),y)", "S(1,2)", "r2()", "#r1"};
    static constexpr std::array<std::string_view, 4> fixed = {"B", "5", "", "c"};
    return {std::string(random_.pick(patterns)), std::string(random_.pick(fixed)), "2", "9"};
  }

  std::string formula_reference(int depth) {
    std::string text;
    if (random_.chance(15)) text += "#";
    text += as_word(vary_case(random_, random_.pick(heads_)));
    if (text.empty() || text == "#") text += "x";  // an empty head is met through empty nodes
    if (random_.chance(50)) text += argument_list(depth);
    return text;
  }

  std::string argument_list(int depth) {
    switch (random_.below(5)) {
      case 0:
        return "()";
      case 1:
        // Nothing follows the comma, so the second argument is empty.
        return "(" + random_expression(depth - 1) + ",)";
      case 2:
        return "(" + random_expression(depth - 1) + ", " + random_expression(depth - 1) + ")";
      default:
        return "(" + random_expression(depth - 1) + ")";
    }
  }

  std::string book_name() {
    static constexpr std::array<std::string_view, 10> names = {
        "Book1", "BOOK1", "Book2.xls", "thisbook", "ThisWorkbook", "this", "Sheet1", "a\\(b", "a\\;b", "f1"};
    return std::string(random_.pick(names));
  }

  std::string random_term(int depth) {
    // Depth alone does not end the recursion, as a reference made here can still take arguments,
    // at depth -1. Half of the terms are references, half of those have a list, and a list holds
    // one expression on average, so a term leads to a quarter of a further term and the text soon
    // ends.
    if (depth <= 0) {
      static constexpr std::array<std::string_view, 8> leaves = {"x",   "y",  "1",        "r1",
                                                                 "#r2", "A1", "thisbook", "Sheet1!A1"};
      return random_.chance(50) ? formula_reference(0) : std::string(random_.pick(leaves));
    }
    switch (random_.below(16)) {
      case 0:
      case 1:
      case 2:
      case 3:
        return formula_reference(depth);
      case 4:
        return random_.chance(50) ? "x" : "y";
      case 5:
        return random_.chance(50) ? "r1" : "#r1(1)";
      case 6:
        return std::string(random_.chance(50) ? "OFFSET(" : "offset(") + random_expression(depth - 1) + ",1,0)";
      case 7:
        return "SUM(" + random_expression(depth - 1) + ", " + random_expression(depth - 1) + ")";
      case 8:
        return "Srv|" + random_term(depth - 1);
      case 9:
        return book_name() + "!" + random_term(depth - 1);
      case 10:
        return "[" + book_name() + "]" + random_term(depth - 1);
      case 11:
        return "-" + random_term(depth - 1);
      case 12:
        return random_term(depth - 1) + "%";
      case 13:
        return "(" + random_expression(depth - 1) + ")";
      case 14:
        return random_.chance(50) ? "3" : "thisworkbook";
      default:
        return "Srv|Topic!Item";
    }
  }

  std::string random_expression(int depth) {
    static constexpr std::array<std::string_view, 5> operators = {"+", "*", "&", "-", "<>"};
    // The first term keeps the full depth and each added one gets a level less. From depth 0 down
    // nothing is added, so an expression there stays a single term.
    std::string text = random_term(depth);
    const std::size_t more = depth > 0 ? random_.below(3) : 0;
    for (std::size_t i = 0; i < more; ++i) text += std::string(random_.pick(operators)) + random_term(depth - 1);
    return text;
  }

  Random random_;
  std::vector<std::string> heads_;
  RandomTable table_;
};

// NULL stands without quotes, which tells a null body from an empty one.
std::string quoted(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "NULL"; }

}  // namespace

RandomTable make_random_table(uint32_t seed) { return TableMaker(seed).make(); }

std::string RandomTable::describe() const {
  std::string text;
  for (const FormulaRegistration& f : formulas) {
    text += "KSTR_AddFormula \"" + f.scope + "\" \"" + f.definition + "\" " + quoted(f.body) + "\n";
  }
  for (const RangeItemRegistration& r : range_items) {
    text += "KSTR_AddRangeItem \"" + r.pattern + "\" \"" + r.fixed + "\" \"" + r.first + "\" \"" + r.last + "\"\n";
  }
  return text;
}

void register_table(const RandomTable& table) {
  formula_list.clear();
  range_item_list.clear();
  // Lives until the function returns, so it spans both loops; bodies that end in "+" do not parse.
  CapturedOutput parse_errors;
  for (const FormulaRegistration& f : table.formulas) {
    add_formula(f.scope.c_str(), f.definition.c_str(), f.body ? f.body->c_str() : nullptr);
  }
  for (const RangeItemRegistration& r : table.range_items) {
    add_range_item(r.pattern.c_str(), r.fixed.c_str(), r.first.c_str(), r.last.c_str());
  }
}

std::vector<int32_t> formula_flags() {
  std::vector<int32_t> flags;
  for (const Formula& formula : formula_list) flags.push_back(formula.flags);
  return flags;
}
