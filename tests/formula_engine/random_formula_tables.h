// Random formula tables for the differential tests of the formula walks.
//
// A table is a list of registrations (formulas and range items) made through
// the real registration (add_formula, add_range_item), and the scopes and
// names to ask about. The tables hold what makes the walks differ: cycles,
// formulas that reach one another many times, generated formulas ("_GEN_"
// scopes), leaf formulas without bodies, "#" references, OFFSET, parameters,
// several scopes that differ in letter case, range items, this-book words,
// the reference forms "|", "!" and "[]", and heads that hold ";" or are
// empty.
//
//   RandomTable table = make_random_table(seed);
//   register_table(table);   // empties both lists, then registers
//   for (const std::string& scope : table.query_scopes) ...
#ifndef TESTS_FORMULA_ENGINE_RANDOM_FORMULA_TABLES_H
#define TESTS_FORMULA_ENGINE_RANDOM_FORMULA_TABLES_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FormulaRegistration {
  std::string scope;
  std::string definition;
  std::optional<std::string> body;  // nullopt: registered with a null body
};

struct RangeItemRegistration {
  std::string pattern;
  std::string fixed;
  std::string first;
  std::string last;
};

struct RandomTable {
  std::vector<FormulaRegistration> formulas;  // in registration order
  std::vector<RangeItemRegistration> range_items;
  std::vector<std::string> query_scopes;  // scopes to ask about, also unknown ones
  std::vector<std::string> query_names;   // heads, definitions, calls and unknown names
  std::vector<std::string> query_calls;   // calls of the formulas in the call language

  // The registrations as text, for a failure message.
  std::string describe() const;
};

RandomTable make_random_table(uint32_t seed);

// Empties formula_list and range_item_list, then registers the table's
// formulas and range items in order. Parse error lines are kept off the
// test output.
void register_table(const RandomTable& table);

// The flags of every formula of formula_list, newest first.
std::vector<int32_t> formula_flags();

#endif  // TESTS_FORMULA_ENGINE_RANDOM_FORMULA_TABLES_H
