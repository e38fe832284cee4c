#include "formula_engine/dependency_order.h"

#include <unordered_set>
#include <vector>

#include "formula_engine/engine_state.h"
#include "formula_engine/exception.h"
#include "formula_engine/formula_table.h"
#include "formula_engine/name_compare.h"
#include "formula_engine/result_string.h"
#include "formula_engine/source_units.h"

namespace {

// A formula that the order walk follows: one whose body has a root with a name.
bool is_followed(const Formula& formula) { return formula.body != nullptr && !formula.body->name.empty(); }

// The order walk keeps its path of formulas on the heap, so a chain of
// references of any length fits. When the walk of a formula has returned,
// every formula that its body leads to is listed or still on the path, so
// walking it again lists nothing and leaves the marks as they were: it is
// not walked again in the same request, and each body is walked at most once
// as a followed formula (and once more as a formula of the scope's list).
class OrderWalk {
 public:
  OrderWalk(std::string_view scope, EntryList& list) : scope_(scope), list_(list) {}
  OrderWalk(const OrderWalk&) = delete;
  OrderWalk& operator=(const OrderWalk&) = delete;
  // Clears the marks of the path that a stop or an exception left.
  ~OrderWalk() {
    for (const Step& step : path_) {
      if (step.formula != nullptr) step.formula->flags &= ~FORMULA_EXPANDING;
    }
  }

  // One formula of the scope's list: marked while its body is walked (once,
  // without the second pass over the root's children), then listed.
  void walk_listed_formula(Formula& formula) {
    path_.push_back(Step{&formula, false, formulas_met(formula.body.get(), false)});
    formula.flags |= FORMULA_EXPANDING;
    run();
  }

  // A tree that belongs to no formula.
  void walk_tree(const Expression* expression) {
    path_.push_back(Step{nullptr, false, formulas_met(expression, false)});
    run();
  }

 private:
  // A step of the path: the formula whose body it walks (none for a tree of
  // no formula), whether it is a followed formula, and the formulas that the
  // walk meets, of which the first `next` are done.
  struct Step {
    Formula* formula;
    bool followed;
    std::vector<Formula*> met;
    std::size_t next = 0;
  };

  void run() {
    while (!path_.empty() && !list_.full()) {
      Step& step = path_.back();
      if (step.next < step.met.size()) {
        meet(*step.met[step.next++]);
        continue;
      }
      Formula* formula = step.formula;
      const bool followed = step.followed;
      path_.pop_back();
      if (formula == nullptr) continue;
      formula->flags &= ~FORMULA_EXPANDING;
      if (followed) returned_.insert(formula);
      list_.add(formula->head);
    }
  }

  void meet(Formula& formula) {
    if (is_followed(formula) && (formula.flags & FORMULA_EXPANDING) != 0) return;
    if (!is_followed(formula) || returned_.contains(&formula)) {
      list_.add(formula.head);
      return;
    }
    path_.push_back(Step{&formula, true, formulas_met(formula.body.get(), true)});
    formula.flags |= FORMULA_EXPANDING;
  }

  // The formulas that the nodes below root refer to, each once, in the order
  // of the walk: depth first, not entering the arguments of a reference;
  // with second_pass, the children of root are walked once more. Meeting a
  // formula again within one body finds it on the path, returned or listed,
  // as the first meeting left it, and lists nothing.
  std::vector<Formula*> formulas_met(const Expression* root, bool second_pass) {
    std::vector<Formula*> met;
    seen_.clear();
    collect(root, met);
    if (second_pass && root != nullptr) {
      for (const ExpressionPtr& child : root->children) collect(child.get(), met);
    }
    return met;
  }

  void collect(const Expression* node, std::vector<Formula*>& met) {
    if (node == nullptr) return;
    if (Formula* formula = find_formula(scope_, node->name)) {
      if (seen_.insert(formula).second) met.push_back(formula);
      return;
    }
    for (const ExpressionPtr& child : node->children) collect(child.get(), met);
  }

  std::string_view scope_;
  EntryList& list_;
  std::vector<Step> path_;
  std::unordered_set<const Formula*> returned_;
  std::unordered_set<const Formula*> seen_;
};

}  // namespace

void collect_dependency_order(std::string_view scope, const Expression* expression, EntryList& list) {
  OrderWalk walk(scope, list);
  walk.walk_tree(expression);
}

bool fill_dependency_order(const char* scope, std::size_t stop_length) {
  if (scope == nullptr) throw_exception(ERR_NULL_ARGUMENT, df_analysis_unit, "", __LINE__);
  result_string.clear();
  EntryList list(result_string, stop_length);
  OrderWalk walk(scope, list);
  for (Formula& formula : formula_list.in_scope(scope)) {
    walk.walk_listed_formula(formula);
    if (list.full()) return false;
  }
  return true;
}

std::string get_dependency_order(const char* scope) {
  fill_dependency_order(scope, EntryList::no_limit);
  return result_string;
}
