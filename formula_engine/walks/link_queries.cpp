/*
 * Walks the body trees of formulas to tell whether one holds a DDE link and which books a scope's
 * bodies refer to. The book walk writes through an EntryList into the shared result_string, so
 * each new list replaces the one before. It gives up once the list is full, and the text is then
 * incomplete.
 */
#include "formula_engine/walks/link_queries.h"

#include <string_view>

#include "formula_engine/engine_state.h"
#include "formula_engine/exception.h"
#include "formula_engine/result_string.h"
#include "formula_engine/source_units.h"
#include "formula_engine/table/formula_table.h"

bool has_dde_link(const Expression* node, bool inside) {
  if (node == nullptr || node->name.empty()) return inside;
  if (node->name == "!" && inside) return true;
  const bool inside_arguments = node->name == "|" || inside;
  for (const ExpressionPtr& argument : node->children) {
    // A null child is skipped here, because the recursion would answer inside for it and so report
    // a link below a "|".
    if (argument != nullptr && has_dde_link(argument.get(), inside_arguments)) return true;
  }
  return false;
}

int32_t is_dde_format(const char* scope, const char* name) {
  if (scope == nullptr || name == nullptr) throw_exception(ERR_NULL_ARGUMENT, df_analysis_unit, "", __LINE__);
  const Formula* formula = find_formula(scope, name);
  if (formula == nullptr || formula->body == nullptr) return 0;
  return has_dde_link(formula->body.get(), false);
}

namespace {

// The name that a "[]" node, or a "!" node outside a link, names.
const Expression* link_candidate(const Expression& node, bool in_link) {
  if (node.children.empty()) return nullptr;
  if (node.name == "[]" || (node.name == "!" && !in_link)) return node.children.front().get();
  return nullptr;
}

}  // namespace

void collect_link_files(const Formula& formula, const Expression* node, EntryList& list, bool in_link) {
  if (node == nullptr || list.full()) return;
  if (const Expression* candidate = link_candidate(*node, in_link)) {
    if (!is_this_book(candidate->name)) {
      list.add(candidate->name);
    } else if (!formula.scope.empty()) {
      list.add(formula.scope);
    }
  }
  // Depends on the direct parent alone, unlike inside in has_dde_link: in "[]"(b, "!"(s, x)) b is
  // a candidate and s is not, but a "!" one level deeper counts again.
  const bool in_link_below = node->name == "|" || node->name == "[]";
  for (const ExpressionPtr& argument : node->children) collect_link_files(formula, argument.get(), list, in_link_below);
}

bool fill_link_files(const char* scope, std::size_t stop_length) {
  if (scope == nullptr) throw_exception(ERR_NULL_ARGUMENT, df_analysis_unit, "", __LINE__);
  // Must come before list is built, since the EntryList constructor indexes whatever the text
  // already holds.
  result_string.clear();
  EntryList list(result_string, stop_length);
  for (const Formula& formula : formula_list.in_scope(scope)) {
    if (formula.body != nullptr) collect_link_files(formula, formula.body.get(), list, false);
    if (list.full()) return false;
  }
  return true;
}

std::string get_link_files(const char* scope) {
  // No text is longer than no_limit, so the walk runs to its end and its answer can be ignored.
  fill_link_files(scope, EntryList::no_limit);
  return result_string;
}
