// Formula: building a formula from its definition, marking its parameters
// and binding the arguments of a call.
#include "formula_engine/table/formula.h"

#include <unordered_set>
#include <utility>

#include "formula_engine/small_stack.h"
#include "frame/character_classes.h"
#include "frame/name_compare.h"

namespace {

// The part of the definition from its first "(" on, or "".
std::string_view parameter_text(std::string_view definition) {
  const std::size_t open = definition.find('(');
  return open == std::string_view::npos ? std::string_view{} : definition.substr(open);
}

}  // namespace

std::string_view definition_head(std::string_view definition) {
  const std::size_t open = definition.find('(');
  if (open == std::string_view::npos) return definition;
  std::string_view head = definition.substr(0, open);
  while (!head.empty() && is_blank(head.back())) head.remove_suffix(1);
  return head;
}

Formula::Formula(std::string_view scope, std::string_view definition, ExpressionPtr body)
    : scope(scope), head(definition_head(definition)), body(std::move(body)), params(parameter_text(definition)) {
  mark_parameters(this->body.get(), &params);
}

// Iterative: the order in which nodes are marked does not matter. A body
// without parameters is not walked; the names are looked up in a set.
void Formula::mark_parameters(Expression* expression, const ParameterList* params) {
  if (expression == nullptr || params == nullptr) return;
  const std::vector<std::string_view>& parameters = params->names();
  if (parameters.empty()) return;
  const std::unordered_set<std::string_view, NameHash, SameName> names(parameters.begin(), parameters.end());
  SmallStack<Expression*> pending;
  pending.push(expression);
  while (!pending.empty()) {
    Expression* node = pending.pop();
    if (names.count(node->name) != 0) set_expression_flags(node, EXPR_PARAMETER);
    for (const ExpressionPtr& child : node->children) {
      if (child) pending.push(child.get());
    }
  }
}

void Formula::bind_arguments(const ExpressionChildren& arguments) { params.arguments = &arguments; }
