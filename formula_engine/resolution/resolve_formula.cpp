// Resolution: the expansion passes over the tree of a call, the replacement
// of range references, and the cycle guard and bounds that keep a
// resolution finite.
//
// Every walk keeps its own stack: the tree under resolution may be far deeper
// than the call stack allows for recursion (up to max_resolution_depth).
//
// The cycle guard. Each node of the tree comes from one text: the call
// itself, or the body of one inlining. An inlining is a frame {formula, the
// frame of the node it replaced}, so the frames of a node's text name the
// formulas through whose bodies the node was reached. A formula that is to be
// inlined at a node whose frames already name it reaches itself: without the
// guard the passes would never end. Arguments keep the frame of the text they
// came from when they are copied into a body, so F(F(a)) inlines F twice
// without reaching itself.
//
// Frames are recorded only where they change (origins_): at the root of each
// inlined body and of each argument copied into one; every other node has
// the frame of its parent.
#include "formula_engine/resolution/resolve_formula.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formula_engine/engine_state.h"
#include "formula_engine/exception.h"
#include "formula_engine/resolution/print_expression.h"
#include "formula_engine/result_string.h"
#include "formula_engine/source_units.h"
#include "formula_engine/syntax/parse.h"
#include "formula_engine/syntax/span_reference.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/table/generated_scope.h"

namespace {

[[noreturn]] void refuse(ResolutionFailure failure) { throw ResolutionRefused{failure}; }

// The newest range item whose pattern the node matches (Expression::equals).
// A node without arguments matches any pattern of its name; a node with
// arguments only patterns whose arguments its own match one by one, so only
// those named like them are tried.
const RangeItem* matching_range_item(const Expression& node, const RangeItemList& items) {
  const std::string_view name = without_span_mark(node.name);
  const RangeItemList::NamedItems candidates =
      node.children.empty() ? items.named(name)
                            : items.with_arguments(name, node.children, ArgumentNames::without_hash);
  for (const RangeItem& item : candidates) {
    if (item.pattern && node.equals(item.pattern.get())) return &item;
  }
  return nullptr;
}

// A name written with "#" stands for the item's whole span, a plain name for
// the span's cell in the caller's row or column.
std::string range_address(std::string_view name, const RangeItem& item, std::string_view position) {
  return is_span_reference(name) ? item.span_address() : item.cell_address(position);
}

struct TreeSize {
  std::size_t nodes = 0;
  std::size_t depth = 0;
};

TreeSize measure(const Expression* root) {
  TreeSize size;
  std::vector<std::pair<const Expression*, std::size_t>> pending;
  if (root) pending.emplace_back(root, 1);
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    ++size.nodes;
    size.depth = std::max(size.depth, depth);
    for (const ExpressionPtr& child : node->children) {
      if (child) pending.emplace_back(child.get(), depth + 1);
    }
  }
  return size;
}

struct InlineFrame {
  const Formula* formula;
  const InlineFrame* caller;  // the frame of the node that the body replaced; null for the call
};

// One resolution: the expansion step, the range replacement and what the
// cycle guard and the bounds keep count of.
class Resolution {
 public:
  Resolution(std::string_view scope, std::string_view position, const RangeItemList& items, const Expression& root)
      : scope_(scope), position_(position), items_(items), nodes_(measure(&root).nodes) {}

  // One expansion step over the tree in slot: the first node, visited before
  // its arguments and those from left to right, that names a formula with a
  // body is replaced by a copy of that body with the node's arguments in
  // place of the parameters, and counter is raised by one. Every node is
  // looked up, operators and plain names too.
  void expand_formula_once(ExpressionPtr& slot, int32_t& counter);

  // Replaces, in place, every range reference of the tree: a node that
  // matches an item's pattern takes the item's address as its name and loses
  // its arguments; the arguments of a node that matches none are treated the
  // same way in order.
  void replace_range_references(Expression& root);

 private:
  // Where the substitution of an inlining puts a copy of an argument.
  struct ArgumentPlace {
    ExpressionPtr* slot;
    const Expression* argument;
    std::size_t depth;  // of the slot in the body, 1 for the body's root
  };

  void inline_body(ExpressionPtr& slot, Formula& formula, const InlineFrame* frame, std::size_t depth);
  std::vector<ArgumentPlace> argument_places(ExpressionPtr& body, const ParameterList& parameters,
                                             TreeSize& body_size) const;
  void check_growth(const Expression& replaced, const std::vector<ArgumentPlace>& places, TreeSize body_size,
                    std::size_t slot_depth);
  void mark_argument_copies(const std::vector<ArgumentPlace>& places, const InlineFrame* frame);
  void forget_origins(const Expression& subtree);
  void count_walked(std::size_t nodes);

  const InlineFrame* origin(const Expression& node, const InlineFrame* inherited) const {
    if (origins_.empty()) return inherited;
    const auto found = origins_.find(&node);
    return found == origins_.end() ? inherited : found->second;
  }

  std::string_view scope_;
  std::string_view position_;
  const RangeItemList& items_;
  std::deque<InlineFrame> frames_;  // stable addresses: frames point at their callers
  std::unordered_map<const Expression*, const InlineFrame*> origins_;
  std::size_t nodes_;  // of the tree under resolution
  std::size_t walked_ = 0;
  int32_t inlined_ = 0;
};

void Resolution::expand_formula_once(ExpressionPtr& slot, int32_t& counter) {
  struct Visit {
    ExpressionPtr* slot;
    const InlineFrame* frame;
    std::size_t depth;
  };
  std::vector<Visit> pending{{&slot, nullptr, 1}};
  while (!pending.empty()) {
    const Visit visit = pending.back();
    pending.pop_back();
    Expression* node = visit.slot->get();
    if (node == nullptr) continue;
    const InlineFrame* frame = origin(*node, visit.frame);
    if (Formula* formula = find_formula(scope_, node->name); formula && formula->body) {
      ++counter;
      inline_body(*visit.slot, *formula, frame, visit.depth);
      return;
    }
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
      pending.push_back({&*child, frame, visit.depth + 1});
    }
  }
}

void Resolution::inline_body(ExpressionPtr& slot, Formula& formula, const InlineFrame* frame, std::size_t depth) {
  for (const InlineFrame* caller = frame; caller != nullptr; caller = caller->caller) {
    if (caller->formula == &formula) refuse(ResolutionFailure::self_reaching_formula);
  }
  if (inlined_ == max_inlined_bodies) refuse(ResolutionFailure::too_many_inlinings);
  ++inlined_;

  Expression& node = *slot;
  ExpressionPtr body = copy_expression(formula.body.get());
  set_expression_flags(body.get(), EXPR_PARENTHESIZED);
  formula.bind_arguments(node.children);
  TreeSize body_size;
  const std::vector<ArgumentPlace> places = argument_places(body, formula.parameters(), body_size);
  check_growth(node, places, body_size, depth);
  substitute_parameters(body, formula.parameters());

  mark_argument_copies(places, frame);
  forget_origins(node);
  const bool body_root_is_argument = !places.empty() && places.front().slot == &body;
  if (!body_root_is_argument) origins_[body.get()] = &frames_.emplace_back(InlineFrame{&formula, frame});
  slot = std::move(body);
}

// The nodes of body that substitute_parameters will replace: those whose name
// is bound to an argument, each standing for its whole subtree, in the order
// in which the substitution reaches them. body_size receives the size of what
// remains of the body.
std::vector<Resolution::ArgumentPlace> Resolution::argument_places(ExpressionPtr& body, const ParameterList& parameters,
                                                                   TreeSize& body_size) const {
  std::vector<ArgumentPlace> places;
  std::vector<std::pair<ExpressionPtr*, std::size_t>> pending{{&body, 1}};
  while (!pending.empty()) {
    const auto [slot, depth] = pending.back();
    pending.pop_back();
    if (!*slot) continue;
    if (const Expression* argument = parameters.find_argument((*slot)->name)) {
      places.push_back({slot, argument, depth});
      continue;
    }
    ++body_size.nodes;
    body_size.depth = std::max(body_size.depth, depth);
    for (auto child = (*slot)->children.rbegin(); child != (*slot)->children.rend(); ++child) {
      pending.emplace_back(&*child, depth + 1);
    }
  }
  return places;
}

// Refuses the inlining when the tree would outgrow its bounds: the body with
// its argument copies stands in the place of replaced, at slot_depth.
void Resolution::check_growth(const Expression& replaced, const std::vector<ArgumentPlace>& places, TreeSize body_size,
                              std::size_t slot_depth) {
  std::unordered_map<const Expression*, TreeSize> argument_sizes;
  std::size_t replaced_nodes = 1;
  for (const ExpressionPtr& argument : replaced.children) {
    const TreeSize size = measure(argument.get());
    replaced_nodes += size.nodes;
    argument_sizes.emplace(argument.get(), size);
  }
  TreeSize inlined = body_size;
  for (const ArgumentPlace& place : places) {
    const TreeSize argument = argument_sizes.at(place.argument);
    inlined.nodes += argument.nodes;
    inlined.depth = std::max(inlined.depth, place.depth - 1 + argument.depth);
  }
  const std::size_t nodes = nodes_ - replaced_nodes + inlined.nodes;
  if (nodes > max_resolution_nodes) refuse(ResolutionFailure::tree_too_large);
  if (slot_depth - 1 + inlined.depth > max_resolution_depth) refuse(ResolutionFailure::tree_too_deep);
  nodes_ = nodes;
}

// Each copy of an argument keeps the frames of the text it was copied from.
void Resolution::mark_argument_copies(const std::vector<ArgumentPlace>& places, const InlineFrame* frame) {
  for (const ArgumentPlace& place : places) {
    const Expression* copy = place.slot->get();
    origins_[copy] = origin(*place.argument, frame);
    std::vector<std::pair<const Expression*, const Expression*>> pending{{place.argument, copy}};
    while (!pending.empty()) {
      const auto [original, copied] = pending.back();
      pending.pop_back();
      for (std::size_t i = 0; i < original->children.size(); ++i) {
        const Expression* child = original->children[i].get();
        if (child == nullptr) continue;
        const Expression* child_copy = copied->children[i].get();
        if (const auto found = origins_.find(child); found != origins_.end()) origins_[child_copy] = found->second;
        pending.emplace_back(child, child_copy);
      }
    }
  }
}

// A node that is freed takes its frame along: a later node at its address
// starts with none.
void Resolution::forget_origins(const Expression& subtree) {
  if (origins_.empty()) return;
  std::vector<const Expression*> pending{&subtree};
  while (!pending.empty()) {
    const Expression* node = pending.back();
    pending.pop_back();
    origins_.erase(node);
    for (const ExpressionPtr& child : node->children) {
      if (child) pending.push_back(child.get());
    }
  }
}

void Resolution::replace_range_references(Expression& root) {
  std::vector<Expression*> pending{&root};
  std::size_t nodes = 0;
  while (!pending.empty()) {
    Expression* node = pending.back();
    pending.pop_back();
    ++nodes;
    if (const RangeItem* item = matching_range_item(*node, items_)) {
      node->name = range_address(node->name, *item, position_);
      for (const ExpressionPtr& argument : node->children) {
        if (argument) forget_origins(*argument);
      }
      node->children.clear();
      continue;
    }
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
      if (*child) pending.push_back(child->get());
    }
  }
  nodes_ = nodes;
  count_walked(nodes);
}

void Resolution::count_walked(std::size_t nodes) {
  walked_ += nodes;
  if (walked_ > max_nodes_walked) refuse(ResolutionFailure::too_much_work);
}

}  // namespace

std::string expand_and_print(std::string_view scope, const char* call, std::string_view position,
                             const RangeItemList& items) {
  ExpressionPtr root = StringToMacroExpression(call);
  if (!root) refuse(ResolutionFailure::call_does_not_parse);
  Resolution resolution(scope, position, items, *root);

  int32_t counter = 0;
  resolution.expand_formula_once(root, counter);
  root->flags = static_cast<uint8_t>(root->flags & ~EXPR_PARENTHESIZED);

  // A call of a formula without a body is printed as it stands now.
  const Formula* top = find_formula(scope, root->name);
  if (top == nullptr || top->body) {
    do {
      counter = 0;
      resolution.replace_range_references(*root);
      resolution.expand_formula_once(root, counter);
    } while (counter != 0);
  }
  print_expression(scope, root.get());
  return result_string;
}

std::string resolve_formula(const char* scope, const char* call, const char* position, const RangeItemList& items) {
  if (scope == nullptr || call == nullptr || position == nullptr || items.empty()) {
    throw_exception(ERR_NULL_ARGUMENT, df_resolve_unit, "", __LINE__);
  }
  result_string.clear();

  const std::size_t length = std::strlen(scope);
  if (length > generated_scope_suffix.size()) {
    if (length >= sizeof resolve_scope_buffer) throw_exception(ERR_NAME_TOO_LONG, df_resolve_unit, "", __LINE__);
    std::memcpy(resolve_scope_buffer, scope, length + 1);
    if (const std::optional<std::string_view> stem = generated_stem(std::string_view(resolve_scope_buffer, length))) {
      resolve_scope_buffer[stem->size()] = '\0';
      return expand_and_print(*stem, call, position, items);
    }
  }

  // A generated formula is never inlined into an ordinary caller's call.
  const Formula* called = find_formula(scope, call);
  if (called != nullptr && (called->flags & FORMULA_GENERATED)) {
    result_string = call;
    return result_string;
  }
  return expand_and_print(scope, call, position, items);
}
