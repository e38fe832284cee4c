/*
 * Walks formula bodies to tell whether references run in a circle, in what order formulas build on
 * each other, whether a body holds a DDE link, and which files it links to. The first two walks
 * follow names through the table and mark each Formula while its body is open; the other two stay
 * within a single body. The list answers end every entry with a semicolon, and the membership test
 * relies on that.
 */
#include "tests/formula_engine/plain_formula_walks.h"

#include "formula_engine/engine_state.h"
#include "formula_engine/result_string.h"
#include "formula_engine/table/formula_table.h"
#include "frame/name_compare.h"

namespace plain {

// An entry counts when it starts the list or follows a semicolon, and ends at a semicolon or an
// opening parenthesis. In "ab;f(x);" both f and f(x) are found, but b is not, since it follows an
// a.
bool list_contains_entry(std::string_view list, std::string_view entry) {
  for (std::size_t at = list.find(entry); at != std::string_view::npos;) {
    const std::size_t end = at + entry.size();
    if ((at == 0 || list[at - 1] == ';') && end < list.size() && (list[end] == ';' || list[end] == '(')) return true;
    // An empty entry has no length to skip, so the search moves on by one character; otherwise it
    // would find the same place forever.
    at = list.find(entry, entry.empty() ? at + 1 : end);
  }
  return false;
}

namespace {

bool check_cyclic_expression(std::string_view scope, const Expression* node) {
  if (node == nullptr) return false;
  if (Formula* g = find_formula(scope, node->name)) {
    // The mark is met again only while the formula's body is still being walked, which means a
    // circle. The arguments of the reference are not followed, just the body.
    if (g->flags & FORMULA_VISITING) return true;
    g->flags |= FORMULA_VISITING;
    const bool answer = g->body && check_cyclic_expression(scope, g->body.get());
    g->flags &= ~FORMULA_VISITING;
    return answer;
  }
  // References inside offset do not count towards a circle. The table is asked first, so a formula
  // with that name is still followed.
  if (same_name(node->name, "offset")) return false;
  for (const ExpressionPtr& child : node->children) {
    if (check_cyclic_expression(scope, child.get())) return true;
  }
  return false;
}

void append_unless_listed(std::string& list, std::string_view entry) {
  if (!list_contains_entry(list, entry)) {
    list.append(entry);
    list.push_back(';');
  }
}

void collect_dependency_order(std::string_view scope, const Expression* node, std::string& accumulator) {
  if (node == nullptr) return;
  Formula* g = find_formula(scope, node->name);
  if (g == nullptr) {
    for (const ExpressionPtr& child : node->children) collect_dependency_order(scope, child.get(), accumulator);
    return;
  }
  if (g->body != nullptr && !g->body->name.empty()) {
    // The head is not added here: the call that has the body open adds it once that body is done.
    if (g->flags & FORMULA_EXPANDING) return;
    g->flags |= FORMULA_EXPANDING;
    collect_dependency_order(scope, g->body.get(), accumulator);
    for (const ExpressionPtr& child : g->body->children) collect_dependency_order(scope, child.get(), accumulator);
    g->flags &= ~FORMULA_EXPANDING;
  }
  // The head comes after what its body refers to: with a = b+c and b, c without bodies, the list
  // reads b;c;a;.
  append_unless_listed(accumulator, g->head);
}

bool has_dde_link(const Expression* node, bool inside) {
  if (node == nullptr || node->name.empty()) return inside;
  // This test precedes the one for "|", so a "!" counts only beneath a "|", at whatever depth, and
  // not above it.
  if (node->name == "!" && inside) return true;
  if (node->name == "|") inside = true;
  for (const ExpressionPtr& argument : node->children) {
    if (argument && has_dde_link(argument.get(), inside)) return true;
  }
  return false;
}

void collect_link_files(const Formula& formula, const Expression* node, std::string& list, bool in_link) {
  // The first child names the file. A "!" directly beneath "[]" or "|" is passed over, so a "[]"
  // holding Book2.xls and a Sheet1 "!" node adds Book2.xls but not Sheet1. A word for this book is
  // replaced by the formula's scope, if it has one.
  if (!node->children.empty() && (node->name == "[]" || (node->name == "!" && !in_link))) {
    const std::string& candidate = node->children.front()->name;
    if (!is_this_book(candidate)) {
      append_unless_listed(list, candidate);
    } else if (!formula.scope.empty()) {
      append_unless_listed(list, formula.scope);
    }
  }
  for (const ExpressionPtr& argument : node->children) {
    if (argument) collect_link_files(formula, argument.get(), list, node->name == "|" || node->name == "[]");
  }
}

}  // namespace

int32_t check_cyclic(const char* scope, const char* name) {
  const Formula* f = find_formula(scope, name);
  if (f == nullptr || f->body == nullptr) return 0;
  // The starting formula is not marked here: with f = f+1 the first arrival in the body marks f
  // and the second finds the mark. A circle that f merely leads into also answers 1.
  return check_cyclic_expression(scope, f->body.get());
}

std::string get_dependency_order(const char* scope) {
  std::string list;
  for (Formula& f : formula_list) {
    if (!same_name(f.scope, scope)) continue;
    // Marking the formula itself stops a reference back to it from opening its body a second time.
    f.flags |= FORMULA_EXPANDING;
    collect_dependency_order(f.scope, f.body.get(), list);
    append_unless_listed(list, f.head);
    f.flags &= ~FORMULA_EXPANDING;
  }
  return list;
}

int32_t is_dde_format(const char* scope, const char* name) {
  const Formula* f = find_formula(scope, name);
  if (f == nullptr || f->body == nullptr) return 0;
  return has_dde_link(f->body.get(), false);
}

std::string get_link_files(const char* scope) {
  std::string list;
  for (const Formula& f : formula_list) {
    if (f.body != nullptr && same_name(f.scope, scope)) collect_link_files(f, f.body.get(), list, false);
  }
  return list;
}

}  // namespace plain
