/*
 * Prints a formula body recursively into the shared result_string, looking up each name in the
 * formula table to decide whether it takes the scope as prefix. The entry function empties the
 * buffer first, while the recursive printer only appends, so its calls must run in output order.
 */
#include "formula_engine/resolution/qualified_printer.h"

#include "formula_engine/exception.h"
#include "formula_engine/result_string.h"
#include "formula_engine/source_units.h"
#include "formula_engine/table/formula_table.h"

namespace {

// Operator names pass through this lookup as well as function and plain names.
void append_qualified_name(std::string_view scope, const std::string& name) {
  if (find_formula(scope, name) != nullptr) {
    result_string.append(scope);
    result_string.push_back('.');
  }
  result_string.append(name);
}

}  // namespace

int32_t print_qualified(std::string_view scope, const Expression* node, int32_t gen) {
  if (node == nullptr) return 1;
  // A missing operand becomes null, for which the recursive call writes nothing.
  const auto argument = [node](std::size_t i) { return i < node->children.size() ? node->children[i].get() : nullptr; };
  if ((node->flags & EXPR_OPERATOR) != 0) {
    const bool parenthesized = (node->flags & EXPR_PARENTHESIZED) != 0;
    if (parenthesized) result_string.append("( ");
    // For f(x)+1 in Book1 with only f registered, this writes Book1.f(x), then the name "+" and
    // the second operand 1 follow.
    print_qualified(scope, argument(0), gen);
    append_qualified_name(scope, node->name);
    print_qualified(scope, argument(1), gen);
    if (parenthesized) result_string.append(" )");
    return 1;
  }
  append_qualified_name(scope, node->name);
  if (!node->children.empty()) {
    result_string.push_back('(');
    for (std::size_t i = 0; i < node->children.size(); ++i) {
      if (i != 0) result_string.append(", ");
      print_qualified(scope, node->children[i].get(), gen);
    }
    result_string.push_back(')');
  }
  return 1;
}

const std::string& qualified_formula_text(const char* scope, const char* head, int32_t gen) {
  // Must precede the lookup, since building a string_view from a null pointer is undefined.
  if (scope == nullptr || head == nullptr) throw_exception(ERR_NULL_ARGUMENT, df_resolve_unit, "", __LINE__);
  result_string.clear();
  const Formula* formula = find_formula(scope, head);
  if (formula != nullptr && formula->body != nullptr) print_qualified(scope, formula->body.get(), gen);
  // The caller gets a reference to the shared buffer, so the text lasts only until result_string
  // is next changed.
  return result_string;
}
