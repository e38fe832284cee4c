#include "formula_engine/dependency_order.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <utility>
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
// references of any length fits.
//
// When the walk of a followed formula has returned, every formula that its
// body leads to is listed, returned, or was skipped because it lay on the
// path. Walking it again lists nothing and leaves the marks as they were as
// long as the formulas it skipped are still on the path or have returned
// themselves: it is then not walked again in the same request. The one
// formula that leaves the path without having been walked as a followed
// formula is the formula of the scope's list at the bottom of the path,
// whose own walk leaves out the second pass over its root's children. When
// that second pass would meet formulas that are not settled, the walks that
// skipped a formula on the path (or rely on such a walk) are forgotten, and
// are walked again when they are met.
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
    std::size_t first_pass = 0;
    std::vector<Formula*> met = formulas_met(formula.body.get(), true, &first_pass);
    const std::vector<Formula*> second_pass(met.begin() + static_cast<std::ptrdiff_t>(first_pass), met.end());
    met.resize(first_pass);
    path_.push_back(Step{&formula, false, std::move(met)});
    formula.flags |= FORMULA_EXPANDING;
    run();
    if (!path_.empty()) return;  // stopped
    if (std::ranges::all_of(second_pass, [this](const Formula* met) { return settled(*met); })) {
      // The second pass of a followed walk would meet only settled formulas:
      // the walk was as good as that of a followed formula.
      returned_.insert(&formula);
    } else {
      for (const Formula* relying : relying_) returned_.erase(relying);
    }
    // A fresh set: clearing would cost as many buckets as the set ever had.
    std::unordered_set<const Formula*>().swap(relying_);
  }

  // A tree that belongs to no formula.
  void walk_tree(const Expression* expression) {
    path_.push_back(Step{nullptr, false, formulas_met(expression, false, nullptr)});
    run();
  }

 private:
  // A step of the path: the formula whose body it walks (none for a tree of
  // no formula), whether it is a followed formula, the formulas that the
  // walk meets, of which the first `next` are done, and whether the walk
  // skipped a formula on the path or relied on a walk that did.
  struct Step {
    Formula* formula;
    bool followed;
    std::vector<Formula*> met;
    std::size_t next = 0;
    bool relies_on_path = false;
  };

  void run() {
    while (!path_.empty() && !list_.full()) {
      Step& step = path_.back();
      if (step.next < step.met.size()) {
        Formula& met = *step.met[step.next++];
        if (meet(met)) continue;
        path_.back().relies_on_path = true;
        continue;
      }
      Formula* formula = step.formula;
      const bool followed = step.followed;
      const bool relies_on_path = step.relies_on_path;
      path_.pop_back();
      if (relies_on_path && !path_.empty()) path_.back().relies_on_path = true;
      if (formula == nullptr) continue;
      formula->flags &= ~FORMULA_EXPANDING;
      if (followed) {
        returned_.insert(formula);
        if (relies_on_path) relying_.insert(formula);
      }
      list_.add(formula->head);
    }
  }

  // A formula that a walk meeting it now would list nothing for and leave
  // as it is, wherever the path stands: listed when it is no followed
  // formula, else returned from a walk that relied on no path.
  bool settled(const Formula& formula) const {
    if (!is_followed(formula)) return list_.contains(formula.head);
    return returned_.contains(&formula) && !relying_.contains(&formula);
  }

  // Meets a formula of the body being walked; false when the meeting relies
  // on the path: the formula is on it, or returned from a walk that relied on it.
  bool meet(Formula& formula) {
    if (is_followed(formula) && (formula.flags & FORMULA_EXPANDING) != 0) return false;
    if (!is_followed(formula) || returned_.contains(&formula)) {
      list_.add(formula.head);
      return !relying_.contains(&formula);
    }
    path_.push_back(Step{&formula, true, formulas_met(formula.body.get(), true, nullptr)});
    formula.flags |= FORMULA_EXPANDING;
    return true;
  }

  // The formulas that the nodes below root refer to, each once, in the order
  // of the walk: depth first, not entering the arguments of a reference;
  // with second_pass, the children of root are walked once more, and
  // first_pass (when given) receives the number met before that. Meeting a
  // formula again within one walk finds it on the path, returned or listed,
  // as the first meeting left it, and lists nothing.
  std::vector<Formula*> formulas_met(const Expression* root, bool second_pass, std::size_t* first_pass) {
    std::vector<Formula*> met;
    seen_.clear();
    collect(root, met);
    if (first_pass != nullptr) *first_pass = met.size();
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
  // The returned formulas whose walks relied on the path.
  std::unordered_set<const Formula*> relying_;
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
