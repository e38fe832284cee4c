// DependencyWalk: the shared work of one dependency analysis request, which
// finds for each formula the references to leaf formulas that its body leads
// to, inlining the bodies of the ordinary formulas that it calls.
//
// The walk gives the lists of the plain depth-first walk, which inlines a
// body again wherever it is named and so takes time exponential in the
// depth of a table like f1 = f2+f2, f2 = f3+f3, ..., without repeating it:
//
// - Offering a reference that is identical to one offered before changes
//   nothing (the list covers it already), so a list is decided by the
//   references in the order of their first offer. In that order, a body that
//   the plain walk inlines a second time offers nothing new: once a body has
//   been walked to its end, every formula it reaches has been walked too, or
//   is still on the walk's path. So each body is walked once per list.
// - The references that the walk of an inlined body G offers first do not
//   depend on where G is called from, unless G reaches back to a formula on
//   the walk's path, which puts G in one strongly connected component (of
//   the graph "the body of A inlines B") with the caller. So each body gets,
//   once per request, its memo: the references its walk offers, in the order
//   of their first offer. A walk then replays the memo of every body of
//   another component and walks only the bodies of its own component, and
//   it ends as soon as it has offered every reference its component reaches.
// - Within a component, a body that offers nothing and inlines just one
//   other body of the component only passes the walk on: the walk goes on
//   at the end of such a chain at once (a chain that a ring of formulas
//   closes is then walked in one step, not once per formula).
// - A component whose bodies each begin by inlining the next one round a
//   ring through all of them is a ring: the walk from any member goes round
//   the whole ring before it offers anything, and then offers, body after
//   body backwards from the member before it, what each body offers itself
//   (every other body of the ring is walked by then). So the offers of the
//   member after it are those of its predecessor's body first, then its own
//   in their order: one sweep round the ring gives every member's list, at
//   a cost of what the bodies offer and what the lists read (dependency_ring.cpp).
//
// - Coverage is transitive unless a reference has a name that begins with
//   "##" (a stored ##r covers #r, which covers r, but ##r does not cover r).
//   When no reference of the request has one, a reference that an earlier
//   one of the same memo covers is left out of the memo: whatever list the
//   memo is replayed into covers it by then. A chain of bodies that each add
//   a covered reference then keeps memos of constant size.
//
// Components are found by Tarjan's algorithm, and every walk keeps its path
// on the heap: chains of formulas as long as the table are fine on a small
// machine stack. The diagnostic line for a parameter reference is printed
// when a body is walked for the first time in the request (the plain walk
// prints it again on every inlining); those of an owner's own body, which
// its own walk does not inline, when a later walk reaches it.
#ifndef FORMULA_ENGINE_ANALYSIS_DEPENDENCY_WALK_H
#define FORMULA_ENGINE_ANALYSIS_DEPENDENCY_WALK_H

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formula_engine/analysis/dependency.h"
#include "formula_engine/analysis/reference_terms.h"
#include "formula_engine/syntax/expression.h"
#include "formula_engine/table/formula.h"

class DependencyWalk {
 public:
  DependencyWalk() = default;
  DependencyWalk(const DependencyWalk&) = delete;
  DependencyWalk& operator=(const DependencyWalk&) = delete;

  // Walks the tree expression of the formula owner (owner may be null for a
  // tree of no formula) in scope and adds each reference to a leaf formula
  // that list does not cover yet at the front of list. owner is not inlined
  // into its own walk. The formula table must not change while the walk
  // object lives. Throws Exception ERR_NO_MEMORY when a record cannot be
  // allocated; the records stored before stay in list.
  void find_dependency(std::string_view scope, const Expression* expression, Formula* owner, DependencyList& list);

  // Reads, before the first find_dependency, the bodies of the owners and
  // every body they reach, to learn whether coverage is transitive among
  // the references the request can meet. Without it memos keep every offer.
  void survey(const std::vector<Formula*>& owners);

 private:
  static constexpr uint32_t none = UINT32_MAX;

  // One step of a body's walk, in the order of the plain walk.
  enum class StepKind : uint8_t {
    reference,  // a reference to a leaf formula: offers[index]
    inlined,    // the body of an inlined formula: bodies[index]
    parameter,  // a parameter reference: the diagnostic line for parameter_nodes_[index]
  };
  struct Step {
    StepKind kind;
    uint32_t index;
  };

  // A reference to a leaf formula as the walk offers it: the copy of the
  // referencing node with the leaf's parameters replaced by the node's own
  // arguments, made when a coverage question first needs it (a copy can be
  // as large as the node times its arguments).
  struct Offer {
    Formula* leaf;
    const Expression* node;
    uint32_t identity;  // equal for identical copies
    // No node of the reference names a parameter that its arguments
    // replace: the node itself stands for the copy in coverage questions.
    bool as_written;
    ExpressionPtr copy;
  };

  // An inlined formula's body: the steps of its walk, its component and its
  // memo. Its steps are step_pool_[first_step, end_step), those of the root
  // itself from root_step on; its memo is memo_pool_[memo_begin, memo_end).
  struct InlinedBody {
    explicit InlinedBody(Formula* formula) : formula(formula) {}
    Formula* formula;
    uint32_t first_step = 0;
    uint32_t root_step = 0;
    uint32_t end_step = 0;
    // Tarjan's numbering; component is none until the body's component is complete.
    uint32_t order = none;
    uint32_t low = none;
    uint32_t component = none;
    // The offers of the body's walk in the order of their first offer.
    uint32_t memo_begin = 0;
    uint32_t memo_end = 0;
    // A body of a cycle that offers nothing itself and inlines one other
    // body of its component (or none) only passes the walk on: a walk that
    // reaches it goes on at jump, the first body down its chain of such
    // bodies that does more (none: the chain offers nothing). chain_enter and
    // chain_leave number the tree of these chains, so that a walk can tell
    // whether its own root lies on a chain; the bodies that pass on to this
    // one are first_passer and, from each of them, next_passer.
    uint32_t next = none;
    uint32_t jump = none;
    uint32_t chain_enter = 0;
    uint32_t chain_leave = 0;
    uint32_t first_passer = none;
    uint32_t next_passer = none;
    // The gathering in which the body was last walked or replayed.
    uint64_t walked_in = 0;
    uint64_t replayed_in = 0;
    bool steps_built = false;
    bool on_stack = false;
    bool memo_ready = false;
    bool passes_on = false;
    // Its diagnostic lines have been printed in this request.
    bool diagnosed = false;
    // Its formula's list was filled by the sweep of its ring.
    bool listed_by_ring = false;
  };

  // A formula the walk has met: its body, if inlined, and the steps of its
  // walk as a surveyed owner, owner_step_pool_[owner_first, owner_end),
  // until that walk takes them.
  struct MetFormula {
    explicit MetFormula(Formula* formula) : formula(formula) {}
    Formula* formula;
    uint32_t body = none;
    uint32_t owner_first = 0;
    uint32_t owner_end = 0;
    bool surveyed = false;
  };

  static bool is_inlined(const Formula& formula);
  // The formula's entry in met_, numbering it on its first meeting.
  MetFormula& met(Formula* formula);

  // The steps of the plain walk of node and its subtree.
  void collect(std::string_view scope, const Expression* node, std::vector<Step>& steps);
  uint32_t body_index(Formula* formula);
  // A new offer for the reference node. The walk collects each body once;
  // a node collected again gets an offer of the same identity.
  uint32_t offer_index(const Expression* node, Formula* leaf);
  // A new copy of the offer's reference, and the copy that the offer keeps.
  ExpressionPtr make_copy(const Offer& offer) const;
  // The reference as its copy reads: the node itself when it is as written.
  const Expression& copy_of(uint32_t offer);
  // The copy that the offer keeps, which it gives up, or a new one.
  ExpressionPtr take_copy(uint32_t offer);
  // Collects, on its first call for the body, the steps of an inlined body:
  // the children of its root, then the root.
  void build_steps(uint32_t body);
  // The body's steps, built before; valid until more steps are built.
  std::span<const Step> steps_of(uint32_t body) const;
  // The steps of the body's root alone: those of its walk as an owner.
  std::span<const Step> root_steps_of(uint32_t body) const;
  std::span<const uint32_t> memo_of(uint32_t body) const;

  // Completes the components of every body that body reaches, and the memos
  // of the bodies that a component inlines from outside itself.
  void complete_components(uint32_t body);
  void close_component(uint32_t root);
  // Whether the body passes the walk on, which it records with its next;
  // a body that does not is its own jump.
  bool mark_passing_on(uint32_t body, uint32_t component);
  // The jumps and the numbering of the chains of a component whose members
  // are marked, one of them passing on.
  void link_chains(std::span<const uint32_t> members);
  // The body at which a walk of root that reaches target goes on, or none.
  uint32_t walked_body(uint32_t target, uint32_t root) const;
  void ensure_memo(uint32_t body);

  // The members of a ring component in ring order, or nothing when the
  // component is no ring (dependency_ring.cpp).
  std::vector<uint32_t> ring_of(std::span<const uint32_t> members, uint32_t component);
  // The member that the body inlines before anything else, or none.
  uint32_t first_inlined_member(uint32_t body, uint32_t component) const;
  bool walks_as_owner(uint32_t body) const;
  // Fills the empty lists of the ring's members, each as its own walk would.
  void list_ring(uint32_t component);
  // Appends to offers what the body offers itself, each identity once, in
  // the order of its walk.
  void add_own_offers(uint32_t body, uint32_t component, std::vector<uint32_t>& offers);
  // Adds the offers, front first, that the list does not cover yet.
  void store_offers(std::span<const uint32_t> offers, DependencyList& list);

  // Offers, each identity once, what the walk of steps gives: bodies of the
  // component are walked (root, the owner, counts as walked), the others
  // replay their memos. sink(offer index) takes each first offer.
  template <typename Sink>
  void gather(uint64_t pass, std::span<const Step> steps, uint32_t root, uint32_t component, Sink&& sink);

  // Prints the diagnostic lines of the walk of steps, entering each body
  // once per request.
  void print_parameter_lines(std::span<const Step> steps, uint32_t root);

  // Collecting adds offers and bodies: entries are addressed by index.
  std::vector<Offer> offers_;
  ReferenceTerms identities_;
  std::vector<uint64_t> identity_offered_in_;
  std::vector<InlinedBody> bodies_;
  // The steps and memos of all bodies, each body's in one range.
  std::vector<Step> step_pool_;
  std::vector<uint32_t> memo_pool_;
  std::vector<Step> owner_step_pool_;
  std::vector<const Expression*> parameter_nodes_;
  // Indexed by the formulas' walk_number.
  std::vector<MetFormula> met_;
  std::vector<uint32_t> component_stack_;
  // For each complete component, the number of identities its walks can offer.
  std::vector<uint32_t> component_identities_;
  // For each complete component, its members in ring order when it is a
  // ring (else empty), and whether the sweep has listed them.
  std::vector<std::vector<uint32_t>> component_rings_;
  std::vector<bool> ring_listed_;
  // For each complete component, the owner whose walk left its own body
  // undiagnosed, or none.
  std::vector<uint32_t> undiagnosed_root_;
  // Working space of the walk's steps, reused from one call to the next.
  std::vector<uint32_t> members_;
  std::vector<std::span<const Step>> gather_frames_;
  std::vector<uint32_t> offered_;
  std::vector<uint32_t> ring_offers_;
  std::vector<uint32_t> link_of_identity_;
  uint32_t next_order_ = 0;
  uint32_t next_component_ = 0;
  uint64_t last_pass_ = 0;
  // No reference of the request has a name that begins with "##": known
  // after the survey, from the offers made until then.
  bool coverage_transitive_ = false;
  bool double_hash_offered_ = false;
};

#endif  // FORMULA_ENGINE_ANALYSIS_DEPENDENCY_WALK_H
