#include "formula_engine/walks/formulas_met.h"

#include <utility>

#include "formula_engine/table/formula_table.h"
#include "frame/name_compare.h"

void FormulasMet::collect(const Expression* node) {
  if (node == nullptr) return;
  if (Formula* formula = find_formula(scope_, node->name)) {
    if (seen_.insert(formula).second) met_.push_back(formula);
    return;
  }
  if (offset_arguments_ == OffsetArguments::skipped && same_name(node->name, "offset")) return;
  for (const ExpressionPtr& child : node->children) collect(child.get());
}

std::vector<Formula*> FormulasMet::take() {
  // Erased one by one: clearing would cost as many buckets as the set ever had.
  for (const Formula* formula : met_) seen_.erase(formula);
  return std::exchange(met_, {});
}
