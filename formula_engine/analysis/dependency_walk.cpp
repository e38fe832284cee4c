// DependencyWalk: the steps of the bodies' walks, their components and memos,
// and the gathering of one formula's list.
#include "formula_engine/analysis/dependency_walk.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

#include "formula_engine/analysis/reference_coverage.h"
#include "formula_engine/exception.h"
#include "formula_engine/source_units.h"
#include "formula_engine/syntax/span_reference.h"
#include "formula_engine/table/formula_table.h"

bool DependencyWalk::is_inlined(const Formula& formula) {
  return formula.body && !formula.body->name.empty() && (formula.flags & FORMULA_GENERATED) == 0;
}

// Recursion over the nodes of one body: a body is at most 1023 characters.
void DependencyWalk::collect(std::string_view scope, const Expression* node, std::vector<Step>& steps) {
  if (node == nullptr) return;
  if (node->flags & EXPR_PARAMETER) {
    steps.push_back({StepKind::parameter, static_cast<uint32_t>(parameter_nodes_.size())});
    parameter_nodes_.push_back(node);
    return;
  }
  Formula* formula = find_formula(scope, node->name);
  if (formula == nullptr) {
    for (const ExpressionPtr& child : node->children) collect(scope, child.get(), steps);
  } else if (is_inlined(*formula)) {
    steps.push_back({StepKind::inlined, body_index(formula)});
  } else {
    steps.push_back({StepKind::reference, offer_index(node, formula)});
  }
}

DependencyWalk::MetFormula& DependencyWalk::met(Formula* formula) {
  // A number left by an earlier walk is trusted only when it leads back here.
  const int32_t number = formula->walk_number;
  if (number >= 0 && static_cast<std::size_t>(number) < met_.size() && met_[number].formula == formula) {
    return met_[number];
  }
  formula->walk_number = static_cast<int32_t>(met_.size());
  return met_.emplace_back(formula);
}

uint32_t DependencyWalk::body_index(Formula* formula) {
  MetFormula& entry = met(formula);
  if (entry.body == none) {
    entry.body = static_cast<uint32_t>(bodies_.size());
    bodies_.emplace_back(formula);
  }
  return entry.body;
}

namespace {

// A name of the reference begins with "##". Recursion over one reference of
// a body: a body is at most 1023 characters.
bool has_double_hash_name(const Expression& node) {
  if (is_span_reference(node.name) && is_span_reference(without_span_mark(node.name))) return true;
  for (const ExpressionPtr& child : node.children) {
    if (has_double_hash_name(*child)) return true;
  }
  return false;
}

// Recursion over one reference of a body: a body is at most 1023 characters.
bool names_no_bound_parameter(const Expression& node, const ParameterList& params) {
  if (params.find_argument(node.name) != nullptr) return false;
  for (const ExpressionPtr& child : node.children) {
    if (!names_no_bound_parameter(*child, params)) return false;
  }
  return true;
}

}  // namespace

uint32_t DependencyWalk::offer_index(const Expression* node, Formula* leaf) {
  leaf->bind_arguments(node->children);
  const uint32_t identity = identities_.substituted(*node, leaf->parameters());
  if (identity_offered_in_.size() < identities_.size()) identity_offered_in_.resize(identities_.size(), 0);
  const auto index = static_cast<uint32_t>(offers_.size());
  offers_.push_back({leaf, node, identity, names_no_bound_parameter(*node, leaf->parameters()), nullptr});
  // The copies' names are those of the referencing nodes and their arguments.
  if (!double_hash_offered_ && has_double_hash_name(*node)) double_hash_offered_ = true;
  return index;
}

ExpressionPtr DependencyWalk::make_copy(const Offer& offer) const {
  if (offer.copy) return copy_expression(offer.copy.get());
  offer.leaf->bind_arguments(offer.node->children);
  return copy_substituted(offer.node, offer.leaf->parameters());
}

ExpressionPtr DependencyWalk::take_copy(uint32_t index) {
  Offer& offer = offers_[index];
  return offer.copy ? std::move(offer.copy) : make_copy(offer);
}

const Expression& DependencyWalk::copy_of(uint32_t index) {
  Offer& offer = offers_[index];
  if (offer.as_written) return *offer.node;
  if (!offer.copy) offer.copy = make_copy(offer);
  return *offer.copy;
}

void DependencyWalk::build_steps(uint32_t body) {
  if (bodies_[body].steps_built) return;
  // Collecting meets more formulas, which may add bodies and move this one.
  const Formula& formula = *bodies_[body].formula;
  const Expression* root = formula.body.get();
  const std::string_view scope = formula.scope;
  const auto first = static_cast<uint32_t>(step_pool_.size());
  for (const ExpressionPtr& child : root->children) collect(scope, child.get(), step_pool_);
  const auto root_step = static_cast<uint32_t>(step_pool_.size());
  if ((root->flags & EXPR_PARAMETER) == 0 && find_formula(scope, root->name) == nullptr) {
    // The root's own walk is that of its children once more.
    step_pool_.reserve(step_pool_.size() + (root_step - first));
    for (uint32_t i = first; i < root_step; ++i) step_pool_.push_back(step_pool_[i]);
  } else {
    collect(scope, root, step_pool_);
  }
  InlinedBody& inlined = bodies_[body];
  inlined.first_step = first;
  inlined.root_step = root_step;
  inlined.end_step = static_cast<uint32_t>(step_pool_.size());
  inlined.steps_built = true;
}

std::span<const DependencyWalk::Step> DependencyWalk::steps_of(uint32_t body) const {
  const InlinedBody& inlined = bodies_[body];
  return std::span<const Step>(step_pool_).subspan(inlined.first_step, inlined.end_step - inlined.first_step);
}

std::span<const DependencyWalk::Step> DependencyWalk::root_steps_of(uint32_t body) const {
  const InlinedBody& inlined = bodies_[body];
  return std::span<const Step>(step_pool_).subspan(inlined.root_step, inlined.end_step - inlined.root_step);
}

std::span<const uint32_t> DependencyWalk::memo_of(uint32_t body) const {
  const InlinedBody& inlined = bodies_[body];
  return std::span<const uint32_t>(memo_pool_).subspan(inlined.memo_begin, inlined.memo_end - inlined.memo_begin);
}

void DependencyWalk::complete_components(uint32_t start) {
  if (bodies_[start].order != none) return;
  struct Frame {
    uint32_t body;
    uint32_t next_step;
  };
  std::vector<Frame> frames;
  const auto enter = [&](uint32_t body) {
    InlinedBody& inlined = bodies_[body];
    inlined.order = inlined.low = next_order_++;
    inlined.on_stack = true;
    component_stack_.push_back(body);
    build_steps(body);
    frames.push_back({body, bodies_[body].first_step});
  };
  enter(start);
  while (!frames.empty()) {
    const uint32_t body = frames.back().body;
    if (frames.back().next_step < bodies_[body].end_step) {
      // Entering a body builds its steps, which may move the pool.
      const Step step = step_pool_[frames.back().next_step++];
      if (step.kind != StepKind::inlined) continue;
      const InlinedBody& target = bodies_[step.index];
      if (target.order == none) {
        enter(step.index);
      } else if (target.on_stack) {
        bodies_[body].low = std::min(bodies_[body].low, target.order);
      }
      continue;
    }
    frames.pop_back();
    if (bodies_[body].low == bodies_[body].order) close_component(body);
    if (!frames.empty()) {
      InlinedBody& caller = bodies_[frames.back().body];
      caller.low = std::min(caller.low, bodies_[body].low);
    }
  }
}

// Every component that the new one inlines is complete, and so are the memos
// that those components need: the memos that this one needs can be made now.
void DependencyWalk::close_component(uint32_t root) {
  const uint32_t component = next_component_++;
  std::vector<uint32_t>& members = members_;
  members.clear();
  uint32_t member;
  do {
    member = component_stack_.back();
    component_stack_.pop_back();
    bodies_[member].on_stack = false;
    bodies_[member].component = component;
    members.push_back(member);
  } while (member != root);
  for (uint32_t body : members) {
    for (const Step& step : steps_of(body)) {
      if (step.kind == StepKind::inlined && bodies_[step.index].component != component) ensure_memo(step.index);
    }
  }
  // Every member reaches every other: a walk from any of them has offered
  // all it can once it has offered this many identities. One pass over the
  // members counts them and finds the members that pass the walk on.
  const uint64_t pass = ++last_pass_;
  uint32_t identities = 0;
  const auto count = [&](uint32_t offer) {
    uint64_t& offered_in = identity_offered_in_[offers_[offer].identity];
    if (offered_in != pass) ++identities;
    offered_in = pass;
  };
  bool any_passes_on = false;
  for (uint32_t body : members) {
    for (const Step& step : steps_of(body)) {
      if (step.kind == StepKind::reference) count(step.index);
      if (step.kind != StepKind::inlined || bodies_[step.index].component == component) continue;
      for (uint32_t offer : memo_of(step.index)) count(offer);
    }
    any_passes_on = mark_passing_on(body, component) || any_passes_on;
  }
  if (any_passes_on) link_chains(members);
  component_identities_.push_back(identities);
  component_rings_.push_back(ring_of(members, component));
  undiagnosed_root_.push_back(none);
  ring_listed_.push_back(false);
}

bool DependencyWalk::mark_passing_on(uint32_t body, uint32_t component) {
  InlinedBody& member = bodies_[body];
  member.passes_on = true;
  for (const Step& step : steps_of(body)) {
    const bool inlines_member = step.kind == StepKind::inlined && bodies_[step.index].component == component;
    if (step.kind == StepKind::reference ||
        (step.kind == StepKind::inlined && !inlines_member && !memo_of(step.index).empty())) {
      member.passes_on = false;
    } else if (inlines_member && step.index != body && step.index != member.next) {
      if (member.next != none) member.passes_on = false;
      member.next = step.index;
    }
  }
  if (!member.passes_on) member.jump = body;
  return member.passes_on;
}

void DependencyWalk::link_chains(std::span<const uint32_t> members) {
  // A body alone passes on to no other body: it offers nothing.
  if (members.size() == 1) return;
  // Each chain of bodies that pass on ends at a body that does not, or runs
  // into a cycle of them, which offers nothing.
  for (uint32_t body : members) {
    InlinedBody& member = bodies_[body];
    if (!member.passes_on || member.jump != none || member.chain_enter != 0) continue;
    // chain_enter marks the bodies of the chain being followed, which
    // first_passer links from its end back to its start.
    uint32_t at = body;
    uint32_t last = none;
    while (at != none && bodies_[at].passes_on && bodies_[at].jump == none && bodies_[at].chain_enter == 0) {
      bodies_[at].chain_enter = 1;
      bodies_[at].first_passer = last;
      last = at;
      at = bodies_[at].next;
    }
    const uint32_t end = at == none ? none : !bodies_[at].passes_on ? at : bodies_[at].jump;
    while (last != none) {
      InlinedBody& passing = bodies_[last];
      passing.jump = end;
      last = passing.first_passer;
      passing.first_passer = none;
    }
  }
  // The tree of the chains: each body that passes on hangs below its next.
  // Linked at the front in reverse, each body's passers keep member order.
  for (std::size_t i = members.size(); i-- > 0;) {
    InlinedBody& member = bodies_[members[i]];
    if (!member.passes_on || member.jump == none) continue;
    InlinedBody& receiver = bodies_[member.next];
    member.next_passer = receiver.first_passer;
    receiver.first_passer = members[i];
  }
  // Number the trees of the chains, each from the body at which it ends.
  for (uint32_t body : members) bodies_[body].chain_enter = 0;
  uint32_t counter = 1;
  for (uint32_t body : members) {
    if (bodies_[body].passes_on) continue;
    // A depth-first walk down first_passer, across next_passer and back up
    // through each body's next.
    uint32_t at = body;
    bodies_[at].chain_enter = counter++;
    while (true) {
      if (bodies_[at].first_passer != none) {
        at = bodies_[at].first_passer;
        bodies_[at].chain_enter = counter++;
        continue;
      }
      while (true) {
        bodies_[at].chain_leave = counter++;
        if (at == body) break;
        const uint32_t sibling = bodies_[at].next_passer;
        if (sibling != none) {
          at = sibling;
          bodies_[at].chain_enter = counter++;
          break;
        }
        at = bodies_[at].next;
      }
      if (at == body) break;
    }
  }
}

uint32_t DependencyWalk::walked_body(uint32_t target, uint32_t root) const {
  const InlinedBody& reached = bodies_[target];
  if (!reached.passes_on) return target;
  if (root != none) {
    // A chain that runs through the root ends there: the root is walked.
    const InlinedBody& own = bodies_[root];
    if (own.component == reached.component && own.passes_on && own.chain_enter <= reached.chain_enter &&
        reached.chain_leave <= own.chain_leave) {
      return none;
    }
  }
  return reached.jump;
}

void DependencyWalk::ensure_memo(uint32_t body) {
  if (bodies_[body].memo_ready) return;
  // The gathering replays other memos from the pool by index while this
  // one grows at its end.
  const auto memo_begin = static_cast<uint32_t>(memo_pool_.size());
  ReferenceCoverage earlier;
  gather(++last_pass_, steps_of(body), body, bodies_[body].component, [&](uint32_t offer) {
    if (coverage_transitive_) {
      if (earlier.covers(copy_of(offer))) return;
      earlier.add(copy_of(offer));
    }
    memo_pool_.push_back(offer);
  });
  InlinedBody& inlined = bodies_[body];
  inlined.memo_begin = memo_begin;
  inlined.memo_end = static_cast<uint32_t>(memo_pool_.size());
  inlined.memo_ready = true;
}

template <typename Sink>
void DependencyWalk::gather(uint64_t pass, std::span<const Step> steps, uint32_t root, uint32_t component,
                            Sink&& sink) {
  // Once the walk has offered all that its component can reach, it ends.
  const uint32_t reachable = component == none ? none : component_identities_[component];
  uint32_t offered = 0;
  const auto offer = [&](uint32_t index) {
    uint64_t& offered_in = identity_offered_in_[offers_[index].identity];
    if (offered_in == pass) return;
    offered_in = pass;
    ++offered;
    sink(index);
  };
  if (root != none) bodies_[root].walked_in = pass;
  // No steps are built while the walk gathers: the spans stay valid.
  std::vector<std::span<const Step>>& frames = gather_frames_;
  frames.assign(1, steps);
  while (!frames.empty() && offered != reachable) {
    std::span<const Step>& frame = frames.back();
    if (frame.empty()) {
      frames.pop_back();
      continue;
    }
    const Step& step = frame.front();
    frame = frame.subspan(1);
    if (step.kind == StepKind::reference) {
      offer(step.index);
    } else if (step.kind == StepKind::inlined) {
      InlinedBody& target = bodies_[step.index];
      if (component != none && target.component == component) {
        const uint32_t walked = walked_body(step.index, root);
        if (walked == none || bodies_[walked].walked_in == pass) continue;
        bodies_[walked].walked_in = pass;
        frames.push_back(steps_of(walked));
      } else {
        if (target.replayed_in == pass) continue;
        target.replayed_in = pass;
        // By index: the sink may add to the pool.
        for (uint32_t i = target.memo_begin; i < target.memo_end; ++i) offer(memo_pool_[i]);
      }
    }
  }
}

// The walk of an owner R does not inline R, so the bodies of R's component
// that it enters have their lines printed without those of R's body, which
// stays undiagnosed, the undiagnosed root of its component. A later walk that
// meets any body of that component reaches R through it (every member
// reaches R, and R is not on that walk's path): R is entered there.
void DependencyWalk::print_parameter_lines(std::span<const Step> steps, uint32_t root) {
  // Entering a body may build steps and move the pool: frames of bodies hold
  // indices into the pool (walked is null), the first frame the owner's steps.
  struct Frame {
    const Step* walked;
    std::size_t next_step;
    std::size_t end_step;
  };
  std::vector<Frame> frames{{steps.data(), 0, steps.size()}};
  const auto enter = [&](uint32_t body) {
    bodies_[body].diagnosed = true;
    uint32_t& undiagnosed = undiagnosed_root_[bodies_[body].component];
    if (undiagnosed == body) undiagnosed = none;
    build_steps(body);
    frames.push_back({nullptr, bodies_[body].first_step, bodies_[body].end_step});
  };
  while (!frames.empty()) {
    Frame& frame = frames.back();
    if (frame.next_step == frame.end_step) {
      frames.pop_back();
      continue;
    }
    const std::size_t at = frame.next_step++;
    const Step step = frame.walked == nullptr ? step_pool_[at] : frame.walked[at];
    if (step.kind == StepKind::parameter) {
      std::printf("find_dependency ?????????? not included %s\n", parameter_nodes_[step.index]->name.c_str());
    } else if (step.kind == StepKind::inlined) {
      const InlinedBody& target = bodies_[step.index];
      if (step.index == root) {
        if (!target.diagnosed) undiagnosed_root_[target.component] = root;
      } else if (!target.diagnosed) {
        enter(step.index);
      } else {
        const uint32_t undiagnosed = undiagnosed_root_[target.component];
        if (undiagnosed != none && undiagnosed != root) enter(undiagnosed);
      }
    }
  }
}

void DependencyWalk::survey(const std::vector<Formula*>& owners) {
  std::vector<uint32_t> pending;
  const auto reach = [&](std::span<const Step> from) {
    for (const Step& step : from) {
      if (step.kind == StepKind::inlined && !bodies_[step.index].steps_built) pending.push_back(step.index);
    }
  };
  for (Formula* owner : owners) {
    // Collecting meets more formulas, which may move met_.
    const auto first = static_cast<uint32_t>(owner_step_pool_.size());
    if (is_inlined(*owner)) {
      // The walk of its body as an owner is that of its root.
      const uint32_t body = body_index(owner);
      build_steps(body);
      const std::span<const Step> root_steps = root_steps_of(body);
      owner_step_pool_.insert(owner_step_pool_.end(), root_steps.begin(), root_steps.end());
      reach(steps_of(body));
    } else {
      collect(owner->scope, owner->body.get(), owner_step_pool_);
      reach(std::span<const Step>(owner_step_pool_).subspan(first));
    }
    MetFormula& entry = met(owner);
    entry.surveyed = true;
    entry.owner_first = first;
    entry.owner_end = static_cast<uint32_t>(owner_step_pool_.size());
  }
  while (!pending.empty()) {
    const uint32_t body = pending.back();
    pending.pop_back();
    if (bodies_[body].steps_built) continue;
    build_steps(body);
    reach(steps_of(body));
  }
  coverage_transitive_ = !double_hash_offered_;
}

void DependencyWalk::find_dependency(std::string_view scope, const Expression* expression, Formula* owner,
                                     DependencyList& list) {
  // The owner's steps lie in the owner pool, which no longer grows, or in
  // collected, which holds those of an unsurveyed walk.
  std::vector<Step> collected;
  std::span<const Step> steps;
  MetFormula* surveyed = owner == nullptr ? nullptr : &met(owner);
  if (surveyed != nullptr && surveyed->surveyed && expression == owner->body.get()) {
    steps = std::span<const Step>(owner_step_pool_)
                .subspan(surveyed->owner_first, surveyed->owner_end - surveyed->owner_first);
    surveyed->surveyed = false;
  } else {
    collect(scope, expression, collected);
    steps = collected;
  }
  uint32_t root = none;
  uint32_t component = none;
  if (owner != nullptr && is_inlined(*owner)) {
    root = body_index(owner);
    complete_components(root);
    component = bodies_[root].component;
  }
  for (const Step& step : steps) {
    if (step.kind != StepKind::inlined) continue;
    complete_components(step.index);
    if (component == none || bodies_[step.index].component != component) ensure_memo(step.index);
  }
  print_parameter_lines(steps, root);
  if (component != none && !component_rings_[component].empty() && &list == &owner->dependencies) {
    if (!ring_listed_[component]) list_ring(component);
    if (bodies_[root].listed_by_ring) return;
  }

  // What the list holds already covers what it covers, and identical offers.
  const uint64_t pass = ++last_pass_;
  for (const Dependency& stored : list) {
    const uint32_t identity = identities_.plain(*stored.expression);
    if (identity_offered_in_.size() < identities_.size()) identity_offered_in_.resize(identities_.size(), 0);
    identity_offered_in_[identity] = pass;
  }
  std::vector<uint32_t>& offered = offered_;
  offered.clear();
  gather(pass, steps, root, component, [&](uint32_t index) { offered.push_back(index); });
  store_offers(offered, list);
}

void DependencyWalk::store_offers(std::span<const uint32_t> offers, DependencyList& list) {
  ReferenceCoverage coverage;
  for (const Dependency& stored : list) coverage.add(*stored.expression);
  for (uint32_t index : offers) {
    if (!coverage.empty() && coverage.covers(copy_of(index))) continue;
    const Offer& offer = offers_[index];
    try {
      list.emplace_front(offer.leaf, take_copy(index));
    } catch (const std::bad_alloc&) {
      throw_exception(ERR_NO_MEMORY, df_analysis_unit, "", __LINE__);
    }
    coverage.add(*list.front().expression);
  }
}
