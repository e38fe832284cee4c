// Formula: building a formula from its definition, marking its parameters
// and binding the arguments of a call.
#include "formula_engine/table/formula.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "formula_engine/small_stack.h"
#include "formula_engine/syntax/span_reference.h"
#include "frame/character_classes.h"
#include "frame/name_compare.h"

DefinitionParts::DefinitionParts(std::string_view definition) : head(definition) {
  const std::size_t open = definition.find('(');
  if (open == std::string_view::npos) {
    key = without_span_mark(definition);
    return;
  }
  parameters = definition.substr(open);
  head = definition.substr(0, open);
  while (!head.empty() && is_blank(head.back())) head.remove_suffix(1);
  key = without_span_mark(head.empty() ? definition.substr(0, std::min<std::size_t>(open, 1)) : head);
}

Formula::Formula(std::string_view scope, std::string_view definition, ExpressionPtr body)
    : Formula(SharedText(scope), DefinitionParts(definition), std::move(body)) {}

Formula::Formula(const SharedText& scope, const DefinitionParts& definition, ExpressionPtr body)
    : scope(scope), head(definition.head), body(std::move(body)), params(definition.parameters) {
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
