// The formulas that a walk meets in a tree: every node that find_formula
// finds in the walk's scope, each formula once per scan. Both walks of
// formula references (the cycle check and the evaluation order) scan a body
// this way before they follow what it meets.
#ifndef FORMULA_ENGINE_WALKS_FORMULAS_MET_H
#define FORMULA_ENGINE_WALKS_FORMULAS_MET_H

#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "formula_engine/syntax/expression.h"
#include "formula_engine/table/formula.h"

// Whether a scan enters the arguments of OFFSET: the cycle check does not
// follow them, the evaluation order does. A formula named offset is a
// reference like any other either way.
enum class OffsetArguments { walked, skipped };

// Collects, over one or more trees, the formulas that their nodes refer to,
// in the order of a depth-first walk that does not enter the arguments of a
// reference; a formula met again since the last take() is not collected
// again.
class FormulasMet {
 public:
  FormulasMet(std::string_view scope, OffsetArguments offset_arguments)
      : scope_(scope), offset_arguments_(offset_arguments) {}
  FormulasMet(const FormulasMet&) = delete;
  FormulasMet& operator=(const FormulasMet&) = delete;

  // Scans the tree below node (nothing for no node).
  void collect(const Expression* node);
  // How many formulas were collected since the last take().
  std::size_t size() const { return met_.size(); }
  // The formulas collected since the last take(), in order; the next scan
  // starts afresh.
  std::vector<Formula*> take();

 private:
  std::string_view scope_;
  OffsetArguments offset_arguments_;
  std::vector<Formula*> met_;
  std::unordered_set<const Formula*> seen_;
};

#endif  // FORMULA_ENGINE_WALKS_FORMULAS_MET_H
