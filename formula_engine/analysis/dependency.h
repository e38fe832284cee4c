// Dependency: one reference to a leaf formula that dependency analysis found
// in the body of a formula. Each Formula owns a list of them, newest first.
#ifndef FORMULA_ENGINE_ANALYSIS_DEPENDENCY_H
#define FORMULA_ENGINE_ANALYSIS_DEPENDENCY_H

#include <forward_list>
#include <utility>

#include "formula_engine/syntax/expression.h"

class Formula;

class Dependency {
 public:
  Dependency(Formula* formula, ExpressionPtr expression) : formula(formula), expression(std::move(expression)) {}

  // The leaf formula that the reference names; recorded, never followed
  // (the formula may have been deleted since).
  Formula* formula;
  // The referencing node with its subtree, owned by the record.
  ExpressionPtr expression;
};

// A formula's dependency records, newest first (new records go to the front).
// Singly linked: an empty list, as every formula has until the analysis
// fills it, takes one pointer.
using DependencyList = std::forward_list<Dependency>;

#endif  // FORMULA_ENGINE_ANALYSIS_DEPENDENCY_H
