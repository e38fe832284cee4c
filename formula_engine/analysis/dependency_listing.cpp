// The listing of a call's dependencies as addresses of range items.
#include <string>
#include <string_view>

#include "formula_engine/analysis/dependency_analysis.h"
#include "formula_engine/exception.h"
#include "formula_engine/result_string.h"
#include "formula_engine/source_units.h"
#include "formula_engine/syntax/parse.h"
#include "formula_engine/syntax/span_reference.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/table/parameter_list.h"
#include "frame/name_compare.h"

namespace {

// A cell reference matches an item whose pattern has as many children,
// named alike pair by pair; their own children are not compared.
bool same_argument_names(const Expression& pattern, const Expression& reference) {
  if (pattern.children.size() != reference.children.size()) return false;
  for (std::size_t i = 0; i < pattern.children.size(); ++i) {
    if (!same_name(pattern.children[i]->name, reference.children[i]->name)) return false;
  }
  return true;
}

// The listing puts a cell's texts in the order of the item's kind: the
// column's letters first for a column item, the row's number last for a row
// item. A resolution lets the position decide instead (RangeItem::
// cell_address); the two agree whenever the position is of the item's kind,
// and at the empty position, the only one the listing's export passes.
std::string cell_text(const RangeItem& item, std::string_view position) {
  if (item.is_column_item()) return item.fixed + std::string(position);
  return std::string(position) + item.fixed;
}

}  // namespace

std::optional<std::string> range_reference_text(const Expression& expression, const RangeItemList& range_items,
                                                const char* position) {
  const std::string_view name = without_span_mark(expression.name);
  if (is_span_reference(expression.name)) {
    for (const RangeItem& item : range_items.named(name)) {
      if (item.pattern) return item.span_address();
    }
    return std::nullopt;
  }
  for (const RangeItem& item : range_items.with_arguments(name, expression.children, ArgumentNames::whole)) {
    if (item.pattern && same_argument_names(*item.pattern, expression)) {
      return cell_text(item, position ? position : "");
    }
  }
  return std::nullopt;
}

std::string get_dependencies(const char* scope, const char* call, const RangeItemList& range_items) {
  if (scope == nullptr || call == nullptr) throw_exception(ERR_NULL_ARGUMENT, df_analysis_unit, "", __LINE__);
  const ExpressionPtr call_tree = StringToMacroExpression(call);
  Formula* formula = find_formula(scope, call);
  result_string.clear();
  if (formula == nullptr) return result_string;
  // The binding refers into call_tree, which lives until the answer is made.
  static const ExpressionChildren no_arguments;
  formula->bind_arguments(call_tree ? call_tree->children : no_arguments);
  for (const Dependency& dependency : formula->dependencies) {
    ExpressionPtr reference = copy_expression(dependency.expression.get());
    substitute_parameters(reference, formula->parameters());
    const std::optional<std::string> text = range_reference_text(*reference, range_items, "");
    if (!text) {
      result_string = "ERROR";
      return result_string;
    }
    result_string += *text;
    result_string += ';';
  }
  return result_string;
}
