#include "formula_engine/walks/cycle_check.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "formula_engine/exception.h"
#include "formula_engine/source_units.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/walks/formulas_met.h"

namespace {

// The walk keeps its path of formulas on the heap, so a chain of references
// of any length fits. A formula whose body was walked to the end without
// finding a cycle cannot lead to one (a cycle back to the path through it
// would have been found), so it is not walked again in the same check, and
// each body is walked at most once.
class CycleCheck {
 public:
  explicit CycleCheck(std::string_view scope) : met_(scope, OffsetArguments::skipped) {}
  CycleCheck(const CycleCheck&) = delete;
  CycleCheck& operator=(const CycleCheck&) = delete;
  // Clears the marks of the path that a found cycle or an exception left.
  ~CycleCheck() {
    for (const Step& step : path_) step.formula->flags &= ~FORMULA_VISITING;
  }

  bool run(const Expression* expression) {
    std::vector<Formula*> start = formulas_met(expression);
    for (Formula* formula : start) {
      if (follow(formula)) return true;
    }
    return false;
  }

 private:
  // A formula on the path and the formulas its body meets, of which the
  // first `next` are done.
  struct Step {
    Formula* formula;
    std::vector<Formula*> met;
    std::size_t next = 0;
  };

  // 1 when following formula comes back to a formula on the path.
  bool follow(Formula* formula) {
    if (!enter(formula)) return (formula->flags & FORMULA_VISITING) != 0;
    while (!path_.empty()) {
      Step& step = path_.back();
      if (step.next == step.met.size()) {
        step.formula->flags &= ~FORMULA_VISITING;
        finished_.insert(step.formula);
        path_.pop_back();
        continue;
      }
      Formula* met = step.met[step.next++];
      if (!enter(met) && (met->flags & FORMULA_VISITING) != 0) return true;
    }
    return false;
  }

  // Puts formula on the path unless it is there already or was finished.
  bool enter(Formula* formula) {
    if ((formula->flags & FORMULA_VISITING) != 0 || finished_.contains(formula)) return false;
    path_.push_back(Step{formula, formulas_met(formula->body.get())});
    formula->flags |= FORMULA_VISITING;
    return true;
  }

  // The formulas that the nodes below node refer to, each once, in the order
  // of a depth-first walk that enters neither the arguments of a reference
  // nor those of OFFSET. Meeting a formula a second time within one body
  // finds it on the path or finished, as the first time left it.
  std::vector<Formula*> formulas_met(const Expression* node) {
    met_.collect(node);
    return met_.take();
  }

  FormulasMet met_;
  std::vector<Step> path_;
  std::unordered_set<const Formula*> finished_;
};

}  // namespace

bool check_cyclic_expression(std::string_view scope, const Expression* expression) {
  CycleCheck check(scope);
  return check.run(expression);
}

int32_t check_cyclic(const char* scope, const char* name) {
  if (scope == nullptr || name == nullptr) throw_exception(ERR_NULL_ARGUMENT, df_analysis_unit, "", __LINE__);
  const Formula* formula = find_formula(scope, name);
  if (formula == nullptr || formula->body == nullptr) return 0;
  return check_cyclic_expression(scope, formula->body.get());
}
