// Formula: one registered user formula (scope, head, body tree, parameter
// list, dependency records and the walk marks), and the operations that
// bind a call's arguments to it and mark its parameters in a tree.
#ifndef FORMULA_ENGINE_TABLE_FORMULA_H
#define FORMULA_ENGINE_TABLE_FORMULA_H

#include <cstdint>
#include <string_view>

#include "formula_engine/analysis/dependency.h"
#include "formula_engine/syntax/expression.h"
#include "formula_engine/table/compact_text.h"
#include "formula_engine/table/parameter_list.h"
#include "formula_engine/table/shared_text.h"

enum FormulaFlag : int32_t {
  FORMULA_VISITING = 1,      // on the path of the current cycle check
  FORMULA_GENERATED = 2,     // registered with the "_GEN_" scope suffix; never cleared
  FORMULA_EXPANDING = 0x10,  // its body is being walked: the re-entry guard of the walks
};

// A definition (or any text that names a formula) measured once, with one
// search for its first "(". Every part is a view into the text.
struct DefinitionParts {
  explicit DefinitionParts(std::string_view definition);

  // The text before the first "(" less the blanks and tabs in front of that
  // "(" (a head of blanks and tabs only becomes ""), or the whole text,
  // unchanged, when it has no "(". A leading "#" and leading blanks stay.
  std::string_view head;
  // The key by which the text finds a formula: the text before its first
  // "(" less the blanks and tabs in front of that "(" (never its first
  // character), then less one leading "#". Without "(" the whole text, less
  // one leading "#".
  std::string_view key;
  // The part from the first "(" on, or "".
  std::string_view parameters;
};

class Formula;

// The place of a formula in one chain of the formula table (formula_table.h).
struct FormulaLink {
  Formula* previous = nullptr;
  Formula* next = nullptr;
};
struct FormulaChain {
  Formula* first = nullptr;
};

class Formula {
 public:
  // Copies scope, takes the head of definition, takes over body (may be
  // null), parses the parameter list from the definition's first "(" on and
  // marks the parameters in the body.
  Formula(std::string_view scope, std::string_view definition, ExpressionPtr body);
  // The same with a scope text that the formula shares with its holders.
  Formula(const SharedText& scope, const DefinitionParts& definition, ExpressionPtr body);
  Formula(const Formula&) = delete;
  Formula& operator=(const Formula&) = delete;

  // Sets EXPR_PARAMETER on every node of the tree whose name equals one of
  // the names of params case-insensitively. Null tree or list: nothing.
  static void mark_parameters(Expression* expression, const ParameterList* params);

  // The parameter list's arguments become arguments, the child list of a
  // call node, read where it is: the list and its trees stay the call's.
  void bind_arguments(const ExpressionChildren& arguments);

  ParameterList& parameters() { return params; }
  const ParameterList& parameters() const { return params; }

  // As registered; a generated formula's without "_GEN_". Formulas that
  // were registered with the same text mostly share it.
  SharedText scope;
  CompactText head;
  ExpressionPtr body;  // null for a formula registered without a body
  ParameterList params;
  DependencyList dependencies;
  int32_t flags = 0;
  // The formula's number in the dependency walk that last met it; the walk
  // checks that the number is its own before it trusts it.
  int32_t walk_number = -1;

 private:
  // The formula's place in the chains of the table; FormulaTable keeps them.
  friend class FormulaTable;

  FormulaLink table_link_;
  FormulaLink scope_link_;
  // The next older formula of the same scope and head. A key has more than
  // one formula only when stored heads keep what lookup keys drop (a leading
  // "#", the blanks of a blank head), and registration and removal take out
  // the newest of a key: so the chain is singly linked, and an older formula
  // is found from the newest.
  Formula* head_next_ = nullptr;
  FormulaLink unanalysed_link_;
};

#endif  // FORMULA_ENGINE_TABLE_FORMULA_H
