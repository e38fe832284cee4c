/*
 * Lists, for the formulas of the table, the references their bodies need once inlined formulas are
 * opened, and turns such a list into range addresses for one call. The listing reads what is
 * stored in the formula, so the analysis has to come first. Both steps bind arguments to the
 * Formula and substitute them into a copy, which leaves the parsed trees and stored entries free
 * of one call's arguments.
 */
#include "tests/formula_engine/plain_dependencies.h"

#include <cstdio>
#include <string_view>

#include "formula_engine/engine_state.h"
#include "formula_engine/syntax/parse.h"
#include "formula_engine/table/formula_table.h"
#include "frame/character_classes.h"
#include "frame/name_compare.h"

namespace plain {
namespace {

// A generated formula, or one without a named body root, is not opened: it enters the list as a
// reference itself.
bool is_inlined(const Formula& formula) {
  return formula.body && !formula.body->name.empty() && !(formula.flags & FORMULA_GENERATED);
}

bool identical(const Expression& a, const Expression& b) {
  if (!same_name(a.name, b.name) || a.children.size() != b.children.size()) return false;
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    if (!identical(*a.children[i], *b.children[i])) return false;
  }
  return true;
}

void find_dependency(std::string_view scope, const Expression* node, DependencyList& list) {
  if (node == nullptr) return;
  // A parameter is skipped with its arguments. The message is part of the diagnostics that the
  // tests compare.
  if (node->flags & EXPR_PARAMETER) {
    std::printf("find_dependency ?????????? not included %s\n", node->name.c_str());
    return;
  }
  Formula* formula = find_formula(scope, node->name);
  if (formula == nullptr) {
    for (const ExpressionPtr& child : node->children) find_dependency(scope, child.get(), list);
    return;
  }
  if (is_inlined(*formula)) {
    // The mark says this body is already open further up the recursion, so a circle such as a =
    // b+1, b = a+1 ends here.
    if (formula->flags & FORMULA_EXPANDING) return;
    formula->flags |= FORMULA_EXPANDING;
    // The children go first because the walk of a root that names a formula does not look at its
    // arguments: for a body g(h), the call for the root handles g and would miss h.
    for (const ExpressionPtr& child : formula->body->children) find_dependency(scope, child.get(), list);
    find_dependency(scope, formula->body.get(), list);
    formula->flags &= ~FORMULA_EXPANDING;
    return;
  }
  ExpressionPtr copy = copy_expression(node);
  formula->bind_arguments(node->children);
  substitute_parameters(copy, formula->parameters());
  if (dependency_exists(copy.get(), list)) return;
  // Entries go to the front: references met as a, then b are stored, and later written, as b, a.
  list.emplace_front(formula, std::move(copy));
}

// A span matches on the name alone. Otherwise the arguments must agree in number and in their root
// names; anything nested deeper is not compared.
bool matches(const RangeItem& item, const Expression& reference, std::string_view name, bool span) {
  if (!item.pattern || !same_name(item.pattern->name, name)) return false;
  if (span) return true;
  if (item.pattern->children.size() != reference.children.size()) return false;
  for (std::size_t i = 0; i < reference.children.size(); ++i) {
    if (!same_name(item.pattern->children[i]->name, reference.children[i]->name)) return false;
  }
  return true;
}

bool reference_text(const Expression& reference, std::string& text) {
  std::string_view name = reference.name;
  const bool span = !name.empty() && name[0] == '#';
  if (span) name.remove_prefix(1);
  for (const RangeItem& item : range_item_list) {
    if (!matches(item, reference, name, span)) continue;
    const bool column = !item.fixed.empty() && is_ascii_letter(item.fixed[0]);
    // Fixed B, first 3, last 9 give the span B3:B9; fixed 5, first A, last D give A5:D5. Without a
    // span the text is just B or 5.
    if (span) {
      text = column ? item.fixed + item.first + ":" + item.fixed + item.last
                    : item.first + item.fixed + ":" + item.last + item.fixed;
    } else {
      text = item.fixed;
    }
    return true;
  }
  return false;
}

}  // namespace

bool dependency_exists(const Expression* expression, const DependencyList& list) {
  for (const Dependency& stored : list) {
    if (stored.expression->equals(expression) || identical(*stored.expression, *expression)) return true;
  }
  return false;
}

void do_dependency_analysis() {
  for (Formula& formula : formula_list) {
    // A filled list is kept as it is, so running the analysis again does not add to it.
    if (!formula.dependencies.empty()) continue;
    formula.flags |= FORMULA_EXPANDING;
    find_dependency(formula.scope, formula.body.get(), formula.dependencies);
    formula.flags &= ~FORMULA_EXPANDING;
  }
}

std::string get_dependencies(const char* scope, const char* call) {
  ExpressionPtr tree = StringToMacroExpression(call);
  Formula* formula = find_formula(scope, call);
  if (formula == nullptr) return "";
  const ExpressionChildren none;
  formula->bind_arguments(tree ? tree->children : none);
  std::string answer;
  for (const Dependency& dependency : formula->dependencies) {
    ExpressionPtr copy = copy_expression(dependency.expression.get());
    substitute_parameters(copy, formula->parameters());
    std::string text;
    // One reference without a matching range item makes the whole answer ERROR and drops the texts
    // gathered so far.
    if (!reference_text(*copy, text)) return "ERROR";
    answer += text + ";";
  }
  return answer;
}

}  // namespace plain
