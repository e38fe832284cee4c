/*
 * Resolves a call to formula text by rewriting its tree until no formula with a body is left, then
 * printing it. Each pass first turns range references into addresses and then expands at most one
 * formula, with a shared counter reporting whether anything was expanded. Nodes are owned by the
 * tree, so an expansion hands back the node that takes the old one's place.
 */
#include "tests/formula_engine/plain_resolution.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "formula_engine/engine_state.h"
#include "formula_engine/result_string.h"
#include "formula_engine/syntax/parse.h"
#include "formula_engine/table/formula_table.h"
#include "frame/character_classes.h"
#include "frame/name_compare.h"

namespace plain {
namespace {

// Answers the tree to stand in node's place.
ExpressionPtr expand_formula_once(std::string_view scope, ExpressionPtr node, int& counter) {
  if (!node) return node;
  Formula* formula = find_formula(scope, node->name);
  if (formula && formula->body) {
    // The counter stops the walk after this expansion; references inside the inserted body wait
    // for the next pass. The flag keeps an operator body grouped: with Rate = a-b, 2*Rate prints
    // as 2*(a-b).
    ++counter;
    ExpressionPtr copy = copy_expression(formula->body.get());
    set_expression_flags(copy.get(), EXPR_PARENTHESIZED);
    formula->bind_arguments(node->children);
    substitute_parameters(copy, formula->parameters());
    return copy;
  }
  for (ExpressionPtr& argument : node->children) {
    if (counter != 0) break;
    argument = expand_formula_once(scope, std::move(argument), counter);
  }
  return node;
}

void replace_range_references(Expression* node, std::string_view position) {
  if (!node) return;
  // The first matching item wins, and the node becomes a plain word without arguments.
  for (const RangeItem& item : range_item_list) {
    if (!item.pattern || !node->equals(item.pattern.get())) continue;
    std::string address;
    if (!node->name.empty() && node->name[0] == '#') {
      address = is_ascii_letter(item.fixed[0]) ? item.fixed + item.first + ":" + item.fixed + item.last
                                               : item.first + item.fixed + ":" + item.last + item.fixed;
    } else {
      // The position supplies the missing half of the cell: fixed B at position 7 gives B7, fixed
      // 5 at position D gives D5.
      address = !position.empty() && is_ascii_letter(position[0]) ? std::string(position) + item.fixed
                                                                  : item.fixed + std::string(position);
    }
    node->name = address;
    node->children.clear();
    break;
  }
  for (ExpressionPtr& argument : node->children) replace_range_references(argument.get(), position);
}

void print_expression(std::string_view scope, const Expression* node, std::string& out) {
  if (!node) return;
  const std::string_view name = is_this_book(node->name) ? scope : std::string_view(node->name);
  const Expression* first = node->children.size() > 0 ? node->children[0].get() : nullptr;
  const Expression* second = node->children.size() > 1 ? node->children[1].get() : nullptr;
  // A missing operand prints nothing, so an operator with only a first operand comes out as a
  // postfix and one with only a second as a prefix. Parentheses are written just for operators
  // other than the three reference forms.
  if (node->flags & EXPR_OPERATOR) {
    if (node->name == "|" || node->name == "!") {
      print_expression(scope, first, out);
      out += name;
      print_expression(scope, second, out);
    } else if (node->name == "[]") {
      out += "[";
      print_expression(scope, first, out);
      out += "]";
      print_expression(scope, second, out);
    } else {
      if (node->flags & EXPR_PARENTHESIZED) out += "(";
      print_expression(scope, first, out);
      out += name;
      print_expression(scope, second, out);
      if (node->flags & EXPR_PARENTHESIZED) out += ")";
    }
    return;
  }
  out += name;
  if (node->children.empty()) return;
  out += "(";
  // A null argument prints as empty text between the commas, so f with a and a null prints f(a,),
  // and a single null prints f().
  for (std::size_t i = 0; i < node->children.size(); ++i) {
    if (i > 0) out += ",";
    print_expression(scope, node->children[i].get(), out);
  }
  out += ")";
}

std::size_t count_nodes(const Expression* node) {
  std::size_t nodes = 1;
  for (const ExpressionPtr& child : node->children) nodes += count_nodes(child.get());
  return nodes;
}

Resolution expand_and_print(std::string_view scope, const char* call, std::string_view position, std::size_t max_passes,
                            std::size_t max_nodes) {
  ExpressionPtr root = StringToMacroExpression(call);
  if (!root) return {Resolution::call_does_not_parse, ""};
  int counter = 0;
  root = expand_formula_once(scope, std::move(root), counter);
  // The whole formula needs no outer parentheses, so the ones set by this first expansion are
  // taken off. A root expanded in a later pass keeps its own.
  root->flags = static_cast<uint8_t>(root->flags & ~EXPR_PARENTHESIZED);
  const Formula* top = find_formula(scope, root->name);
  // When the root names a formula without a body, the passes are skipped and its range references
  // are printed as written.
  if (!top || top->body) {
    std::size_t passes = 0;
    do {
      // A circle such as a = a+1 expands something in every pass, so only these limits end it.
      // Three expansions in the loop take four passes, the last finding nothing to expand.
      if (++passes > max_passes || count_nodes(root.get()) > max_nodes) return {Resolution::gave_up, ""};
      counter = 0;
      // Replacing before expanding still reaches references brought in by an expansion, because
      // another pass always follows one.
      replace_range_references(root.get(), position);
      root = expand_formula_once(scope, std::move(root), counter);
    } while (counter != 0);
  }
  std::string text;
  print_expression(scope, root.get(), text);
  return {Resolution::answered, text};
}

}  // namespace

Resolution resolve_formula(const char* scope, const char* call, const char* position, std::size_t max_passes,
                           std::size_t max_nodes) {
  const std::size_t length = std::strlen(scope);
  // The ending is cut off and the rest serves as scope: Book1_GEN_ resolves as Book1. The ending
  // alone, five characters long, is treated as an ordinary scope.
  if (length > 5 && same_name(std::string_view(scope + length - 5, 5), "_GEN_")) {
    const std::string stem(scope, length - 5);
    return expand_and_print(stem, call, position, max_passes, max_nodes);
  }
  const Formula* called = find_formula(scope, call);
  // A call of a generated formula is answered with its own text, without being parsed. Scopes with
  // the ending above do not get this check.
  if (called && (called->flags & FORMULA_GENERATED)) return {Resolution::answered, call};
  return expand_and_print(scope, call, position, max_passes, max_nodes);
}

}  // namespace plain
