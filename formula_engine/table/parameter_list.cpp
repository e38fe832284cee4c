// ParameterList: parsing the names of a definition, argument lookup and the
// substitution of bound arguments.
#include "formula_engine/table/parameter_list.h"

#include <algorithm>
#include <memory>

#include "frame/name_compare.h"

namespace {

// Cuts a definition's parameter names out of its own copy of the text and pairs them by position
// with the arguments of the bound call. Both substitution functions put each node name they reach
// to find_argument, one editing the tree in place, the other while copying it.
constexpr std::string_view name_separators = " \t,)";

}  // namespace

const std::vector<std::string_view> ParameterList::no_names;

ParameterList::ParameterList(std::string_view text) {
  if (text.empty()) return;
  definition_ = std::make_unique<Definition>(text);
  // The scan runs over the stored copy, not the caller's text, so the names pushed below stay
  // valid as long as definition_ does.
  std::string_view rest = definition_->text;
  const std::size_t open = rest.find('(');
  if (open == std::string_view::npos) return;
  rest.remove_prefix(open + 1);
  while (true) {
    const std::size_t start = rest.find_first_not_of(name_separators);
    if (start == std::string_view::npos) return;
    rest.remove_prefix(start);
    const std::size_t end = rest.find_first_of(name_separators);
    definition_->names.push_back(rest.substr(0, end));
    // For "(a, b)" the passes give "a", then "b", and the empty rest ends the loop. A name that
    // runs to the end of the text must return here: end + 1 would wrap to 0 and the same name
    // would be pushed forever.
    if (end == std::string_view::npos) return;
    rest.remove_prefix(end + 1);
  }
}

bool ParameterList::contains(std::string_view name) const {
  for (std::string_view parameter : names()) {
    if (same_name(parameter, name)) return true;
  }
  return false;
}

const Expression* ParameterList::find_argument(std::string_view name) const {
  if (arguments == nullptr) return nullptr;
  const std::vector<std::string_view>& parameters = names();
  const std::size_t bound = std::min(parameters.size(), arguments->size());
  for (std::size_t i = 0; i < bound; ++i) {
    if (same_name(parameters[i], name)) return (*arguments)[i].get();
  }
  return nullptr;
}

// The slots are visited with an explicit stack: a tree handed in by a later
// step (an inlined body with its arguments) may be deeper than the call
// stack allows.
Expression* substitute_parameters(ExpressionPtr& slot, const ParameterList& params) {
  std::vector<ExpressionPtr*> pending{&slot};
  while (!pending.empty()) {
    ExpressionPtr& current = *pending.back();
    pending.pop_back();
    if (!current) continue;
    // A null argument looks the same as an unbound name, so such a node stays and its children are
    // searched.
    if (const Expression* argument = params.find_argument(current->name)) {
      // The pending slots stay valid: a node's children are pushed only when it is kept, so the
      // subtree released here holds none of them.
      current = copy_expression(argument);
      continue;
    }
    for (auto child = current->children.rbegin(); child != current->children.rend(); ++child) {
      pending.push_back(&*child);
    }
  }
  return slot.get();
}

ExpressionPtr copy_substituted(const Expression* node, const ParameterList& params) {
  const NodeReplacement replacement{[](const Expression* node, const void* context) {
                                      return static_cast<const ParameterList*>(context)->find_argument(node->name);
                                    },
                                    &params};
  return copy_expression(node, replacement);
}
