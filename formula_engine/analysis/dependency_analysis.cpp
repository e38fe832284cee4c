// The analysis request, the coverage test of one list and the dump of all
// lists.
#include "formula_engine/analysis/dependency_analysis.h"

#include <cstdio>
#include <vector>

#include "formula_engine/analysis/dependency_walk.h"
#include "formula_engine/analysis/reference_coverage.h"
#include "formula_engine/engine_state.h"

// The formulas to analyse are those whose list is empty when the request
// begins: only a formula's own walk fills its list (the sweep of a ring fills
// its members' lists ahead of their turn, which their walks then keep). The
// table keeps them in its unanalysed chain, in table order; those whose lists
// are filled leave it, also when a failed allocation ends the request early.
void do_dependency_analysis() {
  std::vector<Formula*> owners;
  for (Formula& formula : formula_list.unanalysed()) {
    if (formula.dependencies.empty()) owners.push_back(&formula);
  }
  struct SettleOwners {
    const std::vector<Formula*>& owners;
    ~SettleOwners() {
      for (Formula* owner : owners) formula_list.settle_analysed(owner);
    }
  } settle{owners};
  DependencyWalk walk;
  walk.survey(owners);
  for (Formula* owner : owners) walk.find_dependency(owner->scope, owner->body.get(), owner, owner->dependencies);
}

bool dependency_exists(const Expression* expression, const DependencyList* list) {
  if (expression == nullptr || list == nullptr) return false;
  const std::string identity = reference_identity_key(*expression);
  for (const Dependency& stored : *list) {
    if (stored.expression->equals(expression) || reference_identity_key(*stored.expression) == identity) return true;
  }
  return false;
}

void print_dependencies() {
  for (const Formula& formula : formula_list) {
    std::printf("\nSymbol : %s & dependencies : ", formula.head.c_str());
    for (const Dependency& dependency : formula.dependencies) {
      if (dependency.formula != nullptr && dependency.expression) dependency.expression->print();
    }
  }
  std::printf("\n");
}
