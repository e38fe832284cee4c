#include "formula_engine/walks/dependency_order.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formula_engine/engine_state.h"
#include "formula_engine/exception.h"
#include "formula_engine/result_string.h"
#include "formula_engine/source_units.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/walks/formulas_met.h"
#include "formula_engine/walks/ways_back.h"

namespace {

// A formula that the order walk follows: one whose body has a root with a name.
bool is_followed(const Formula& formula) { return formula.body != nullptr && !formula.body->name.empty(); }

// The order walk keeps its path of formulas on the heap, so a chain of
// references of any length fits.
//
// A followed formula is walked once as long as walking it again would list
// nothing and leave the marks as they were. When its walk returns, every
// formula that its body leads to is listed, settled, or lay on the path.
// The walks that skipped formulas on the path, directly or through other
// such walks, are grouped as strongly connected components are: each walk
// is numbered when it starts, and its low number is the lowest number of
// the path formulas that its subtree skipped. A walk whose low number is
// its own skipped nothing below itself: when it returns, it and every walk
// that relied on it are settled, wherever the path will stand. A walk that
// skipped a formula further down stays open until the walk of that formula
// returns; while it is open, the formulas it skipped are still on the path
// or have returned in turn, so it is not walked again either.
//
// The formula of the scope's list at the bottom of the path is walked
// without the second pass over its root's children. When that second pass
// would meet only formulas that are listed, settled or open, its walk was as
// good as that of a followed formula and the open walks are settled with
// it. Otherwise the open walks wait for that formula: each of them reaches
// it, and what a walk of one of them would list beyond what is listed comes
// from a walk of that formula, which has still to do its second pass. So a
// waiting formula that is met stands for the formula it waits for, which is
// walked in its place, unless the formula of the list at the bottom of the
// path waits for the same formula and every way there passes through it
// (the ways back among the waiting formulas tell); then, as the walk of the
// met formula would, nothing is listed. The open walks of the walk of a
// waiting formula of the list wait with it; those of a formula walked in
// place of others take its place, in a group of its own or settled with it.
class OrderWalk {
 public:
  OrderWalk(std::string_view scope, EntryList& list) : met_(scope, OffsetArguments::walked), list_(list) {}
  OrderWalk(const OrderWalk&) = delete;
  OrderWalk& operator=(const OrderWalk&) = delete;
  // Clears the marks of the path that a stop or an exception left.
  ~OrderWalk() {
    for (const Step& step : path_) {
      if (Formula* formula = step.formula()) formula->flags &= ~FORMULA_EXPANDING;
    }
  }

  // One formula of the scope's list: marked while its body is walked (once,
  // without the second pass over the root's children), then listed.
  void walk_listed_formula(Formula& formula) {
    std::size_t first_pass = 0;
    std::vector<Formula*> met = formulas_met(formula.body.get(), true, &first_pass);
    const std::vector<Formula*> second_pass(met.begin() + static_cast<std::ptrdiff_t>(first_pass), met.end());
    met.resize(first_pass);
    bottom_group_ = waiting_group(formula);
    Walk& walk = *walks_.try_emplace(&formula, walks_started_).first;
    start(walk, false, std::move(met));
    run();
    if (!path_.empty()) return;  // stopped
    if (bottom_group_ && groups_[*bottom_group_].waiting) {
      wait_open_walks(*bottom_group_);
      walks_.erase(&formula);
    } else if (std::ranges::all_of(second_pass, [this](Formula* met) { return walked_or_listed(met); })) {
      settle_open_walks(0);
      walk.second = settled_walk;
    } else {
      waiting_for_.emplace(&formula, groups_.size());
      groups_.push_back(Group{&formula, true, {}});
      wait_open_walks(groups_.size() - 1);
      walks_.erase(&formula);
    }
  }

  // A tree that belongs to no formula.
  void walk_tree(const Expression* expression) {
    const std::size_t number = walks_started_++;
    path_.push_back(Step{nullptr, false, formulas_met(expression, false, nullptr), number, number, 0});
    run();
  }

 private:
  // A formula walked in this request, with the number of its walk while the
  // walk is open, settled_walk once it is settled.
  using Walk = std::pair<Formula* const, std::size_t>;
  static constexpr std::size_t settled_walk = static_cast<std::size_t>(-1);

  // The formulas that wait for one formula of the list (`formula`), as long
  // as that formula has not been walked again (`waiting`); then they stand
  // for it, and for the group it has joined since, if any. The ways back to
  // `formula` found from formulas of the group while it was at the bottom
  // serve until a formula joins it.
  struct Group {
    Formula* formula;
    bool waiting;
    std::unordered_map<const Formula*, WaysBack<Formula>> ways_back;
  };

  // A step of the path: the walk of a formula (none for a tree of no
  // formula), whether it is a followed formula, the formulas that the walk
  // meets, of which the first `next` are done, the walk's number and low
  // number, and how many returned walks were open when it started.
  struct Step {
    Walk* walk;
    bool followed;
    std::vector<Formula*> met;
    std::size_t number;
    std::size_t low;
    std::size_t open_before;
    std::size_t next = 0;

    Formula* formula() const { return walk != nullptr ? walk->first : nullptr; }
  };

  // Starts the walk of a formula; one that is settled already (a formula of
  // the scope's list) keeps settled_walk, so no walk relies on it.
  void start(Walk& walk, bool followed, std::vector<Formula*> met) {
    const std::size_t number = walks_started_++;
    path_.push_back(Step{&walk, followed, std::move(met), number, number, returned_open_.size()});
    walk.first->flags |= FORMULA_EXPANDING;
  }

  void run() {
    while (!path_.empty() && !list_.full()) {
      Step& step = path_.back();
      if (step.next < step.met.size()) {
        meet(*step.met[step.next++]);
        continue;
      }
      Formula* formula = step.formula();
      Walk* walk = step.walk;
      const bool followed = step.followed;
      const bool settles = step.low >= step.number;
      const std::size_t low = step.low;
      const std::size_t open_before = step.open_before;
      path_.pop_back();
      if (!path_.empty()) lower(path_.back(), low);
      if (formula == nullptr) continue;
      formula->flags &= ~FORMULA_EXPANDING;
      if (followed) {
        if (settles) {
          walk->second = settled_walk;
          settle_open_walks(open_before);
        } else {
          returned_open_.push_back(walk);
        }
      }
      list_.add(formula->head);
    }
  }

  static void lower(Step& step, std::size_t low) { step.low = std::min(step.low, low); }

  // Meets a formula of the body being walked: lists a leaf, skips a formula
  // on the path, passes over a settled or open walk, and walks any other
  // followed formula. A settled walk's settled_walk lowers nothing.
  void meet(Formula& formula) {
    if (!is_followed(formula)) {
      list_.add(formula.head);
      return;
    }
    // On the path; a mark that no walk of this request set stays all
    // through it, so skipping that formula relies on nothing.
    if ((formula.flags & FORMULA_EXPANDING) != 0) {
      if (const auto walk = walks_.find(&formula); walk != walks_.end()) lower(path_.back(), walk->second);
      return;
    }
    if (waits_.contains(&formula)) {
      meet_waiting(formula);
      return;
    }
    const auto [walk, first] = walks_.try_emplace(&formula, walks_started_);
    if (!first) {
      lower(path_.back(), walk->second);
      list_.add(formula.head);
      return;
    }
    // A formula that others wait for is walked: they stand for it now.
    if (const auto waited = waiting_for_.find(&formula); waited != waiting_for_.end()) {
      Group& group = groups_[waited->second];
      group.waiting = false;
      group.ways_back = {};
      waiting_for_.erase(waited);
    }
    start(*walk, true, formulas_met(formula.body.get(), true, nullptr));
  }

  // Meets a formula that waits, or stood for a formula that has been walked
  // since; it is listed already.
  void meet_waiting(Formula& formula) {
    Formula& deciding = standing_for(formula);
    if (waits_.contains(&deciding)) {
      const std::size_t group = waits_.at(&deciding);
      Formula& awaited = *groups_[group].formula;
      if (group != bottom_group_ || reaches(formula, groups_[group])) {
        meet(awaited);
        return;
      }
    } else {
      const std::size_t walk = walks_.at(&deciding);
      lower(path_.back(), walk);
      if (walk == settled_walk) {
        walks_.emplace(&formula, settled_walk);
        waits_.erase(&formula);
      }
    }
    // The formula of the list at the bottom waited; the walk may rely on it.
    if (bottom_group_) lower(path_.back(), path_.front().number);
  }

  // The formula whose walk stands for a waiting formula's: the formula
  // itself while its group waits, else the formula its group waited for,
  // which may wait in turn. The formula is then filed under the last group
  // on the way, so the way is taken once.
  Formula& standing_for(Formula& formula) {
    Formula* deciding = &formula;
    std::optional<std::size_t> last;
    for (auto wait = waits_.find(deciding); wait != waits_.end(); wait = waits_.find(deciding)) {
      last = wait->second;
      if (groups_[wait->second].waiting) break;
      deciding = groups_[wait->second].formula;
    }
    if (last) waits_[&formula] = *last;
    return *deciding;
  }

  // The group of the formula, when it waits.
  std::optional<std::size_t> waiting_group(Formula& formula) {
    if (!waits_.contains(&formula)) return std::nullopt;
    Formula& deciding = standing_for(formula);
    if (!waits_.contains(&deciding)) return std::nullopt;
    return waits_.at(&deciding);
  }

  // Whether a walk of the formula start, which waits in the bottom group or
  // stands for a formula that does, would reach the formula the group waits
  // for through unmarked formulas of the group. The ways start at start
  // itself, not at the formula it stands for: the way from start to that
  // formula may pass through the bottom formula. Formulas of the group that
  // wait outside the group lead nowhere new.
  //
  // While the bottom formula's walk runs, the formulas of its group stay as
  // they are, and the bottom formula is the only one of them that the walk
  // marks; so the ways from start are found once, with the bottom formula
  // passable, and the answer is whether one of them avoids it. They serve
  // the later formulas of the list in the same group until formulas join
  // the group (at the end of a walk of a formula of the list), which is the
  // only way a waiting group changes.
  bool reaches(Formula& start, Group& group) {
    const Formula* bottom = path_.front().formula();
    auto found = group.ways_back.find(&start);
    if (found == group.ways_back.end()) {
      const auto next = [this](const Formula& formula) -> const std::vector<Formula*>& {
        return searched_met(formula);
      };
      const auto passable = [this, bottom](Formula& formula) {
        const bool marked = (formula.flags & FORMULA_EXPANDING) != 0 && &formula != bottom;
        return !marked && waiting_group(formula) == bottom_group_;
      };
      found = group.ways_back.emplace(&start, WaysBack<Formula>(&start, group.formula, next, passable)).first;
    }
    return found->second.avoids(bottom);
  }

  // The formulas that a walk of a searched formula would meet, scanned once
  // per request: the bodies do not change while it runs, and the ways back
  // are found again after formulas join a group.
  const std::vector<Formula*>& searched_met(const Formula& formula) {
    if (const auto found = searched_met_.find(&formula); found != searched_met_.end()) return found->second;
    return searched_met_.emplace(&formula, formulas_met(formula.body.get(), true, nullptr)).first->second;
  }

  // A formula of the bottom formula's second pass whose walk as a followed
  // formula would list nothing: a listed leaf, a settled formula, one whose
  // walk is open (the bottom formula itself included), or one that stands
  // for such a formula.
  bool walked_or_listed(Formula* formula) {
    if (!is_followed(*formula)) return list_.contains(formula->head);
    if (walks_.contains(formula)) return true;
    return waits_.contains(formula) && !waiting_group(*formula);
  }

  // Settles the open walks that returned after the first `keep`.
  void settle_open_walks(std::size_t keep) {
    for (std::size_t i = keep; i < returned_open_.size(); ++i) returned_open_[i]->second = settled_walk;
    returned_open_.resize(keep);
  }

  // The open walks that returned wait in the group.
  void wait_open_walks(std::size_t group) {
    if (!returned_open_.empty()) groups_[group].ways_back = {};
    for (const Walk* walk : returned_open_) {
      Formula* formula = walk->first;
      walks_.erase(formula);
      waits_[formula] = group;
    }
    returned_open_.clear();
  }

  // The formulas that the nodes below root refer to, each once, in the order
  // of the walk: depth first, not entering the arguments of a reference;
  // with second_pass, the children of root are walked once more, and
  // first_pass (when given) receives the number met before that. Meeting a
  // formula again within one walk finds it on the path, settled, open or
  // listed, as the first meeting left it, and lists nothing.
  std::vector<Formula*> formulas_met(const Expression* root, bool second_pass, std::size_t* first_pass) {
    met_.collect(root);
    if (first_pass != nullptr) *first_pass = met_.size();
    if (second_pass && root != nullptr) {
      for (const ExpressionPtr& child : root->children) met_.collect(child.get());
    }
    return met_.take();
  }

  FormulasMet met_;
  EntryList& list_;
  std::vector<Step> path_;
  std::size_t walks_started_ = 0;
  // Settled: a walk meeting the formula would list nothing and leave the
  // marks as they are, wherever the path stands. Open: a walk of the bottom
  // formula's walk that is on the path or returned relying on it. Its
  // elements stay where they are while the map grows.
  std::unordered_map<Formula*, std::size_t> walks_;
  // The open walks that returned, in the order they returned.
  std::vector<Walk*> returned_open_;
  // The formulas that wait, by group, and the groups.
  std::unordered_map<Formula*, std::size_t> waits_;
  std::vector<Group> groups_;
  // The formulas of the list that a group waits for and that have not been
  // walked since.
  std::unordered_map<const Formula*, std::size_t> waiting_for_;
  // The group of the formula of the list at the bottom, while it waits.
  std::optional<std::size_t> bottom_group_;
  std::unordered_map<const Formula*, std::vector<Formula*>> searched_met_;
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
