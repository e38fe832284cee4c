// The evaluation order of a scope's formulas: every head, each after the
// heads of the formulas that its body leads to.
#ifndef FORMULA_ENGINE_WALKS_DEPENDENCY_ORDER_H
#define FORMULA_ENGINE_WALKS_DEPENDENCY_ORDER_H

#include <cstddef>
#include <string>
#include <string_view>

#include "formula_engine/syntax/expression.h"
#include "formula_engine/walks/entry_list.h"

// The heads of the scope's formulas (scope compared case-insensitively), each
// followed by ";", in evaluation order: formula_list is taken from the front,
// and each formula's body is walked (one OrderWalk for the whole scope) before
// its own head is listed. Built in result_string; answers a copy. Throws Exception
// ERR_NULL_ARGUMENT for a null scope.
std::string get_dependency_order(const char* scope);

// get_dependency_order into result_string, stopping as soon as the list is
// full (EntryList): false when it stopped so. The marks are cleared either way.
bool fill_dependency_order(const char* scope, std::size_t stop_length);

// Appends to list the heads of the formulas that the tree below expression
// leads to, each unless the list contains it. A node that find_formula(scope,
// its name) finds refers to that formula G, and its own children are not
// walked. When G has a body whose root has a name, G is followed unless it is
// being followed already (FORMULA_EXPANDING): its body is walked, then each
// child of the body's root once more. Then G's head is listed, unless G was
// being followed. Stops when the list is full. No export reaches it: the walk
// of a single tree, for callers that order what one body leads to.
void collect_dependency_order(std::string_view scope, const Expression* expression, EntryList& list);

#endif  // FORMULA_ENGINE_WALKS_DEPENDENCY_ORDER_H
