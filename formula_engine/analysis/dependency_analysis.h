// Dependency analysis: for every registered formula, the references to leaf
// formulas (formulas without a body, and generated formulas) that its body
// leads to, kept in the formula's dependency list; and the listing of one
// call's dependencies as cell addresses through the range items.
//
// A formula is inlined, where a body names it, when its body's root has a
// non-empty name and it is not generated; every other formula is a leaf.
// A reference covers a later one when Expression::equals, called on the
// stored reference, answers 1 for the later one, or when both are identical:
// a stored #r covers a later r and r(1), a stored r(1) does not cover r.
#ifndef FORMULA_ENGINE_ANALYSIS_DEPENDENCY_ANALYSIS_H
#define FORMULA_ENGINE_ANALYSIS_DEPENDENCY_ANALYSIS_H

#include <cstdint>
#include <optional>
#include <string>

#include "formula_engine/analysis/dependency.h"
#include "formula_engine/syntax/expression.h"
#include "formula_engine/table/range_items.h"

// Fills the empty dependency list of every formula of the table, newest
// formula first. A list that is not empty is left as it is. Prints
// "find_dependency ?????????? not included <name>" for the parameter
// references that the walks meet. Throws Exception ERR_NO_MEMORY when a
// record cannot be allocated (the records stored before stay).
void do_dependency_analysis();

// True when list holds a reference that covers expression (false for an
// absent list). No export reaches it: the plain scan of one list, against
// which the analysis's coverage index is tested.
bool dependency_exists(const Expression* expression, const DependencyList* list);

// The dependencies of a call of a formula of scope: for each reference of
// the formula's list, front first, with the call's arguments in place of the
// formula's parameters, its address and ";". "ERROR" when a reference has no
// range item; "" when the scope has no formula of that name. A call that does
// not parse binds no arguments. Throws Exception ERR_NULL_ARGUMENT for a null
// scope or call. Leaves the answer in result_string.
std::string get_dependencies(const char* scope, const char* call, const RangeItemList& range_items);

// The address of one reference through the first range item that matches
// it, or none. A name with a leading "#" is a span reference, which matches
// an item of the same pattern name and gives the whole span; any other is a
// cell reference, which also needs the item's pattern to have as many
// children as the reference, named alike (ignoring A-Z case, one level
// deep), and gives the cell at position (null counts as ""): the column's
// letters before the row's number by the item's kind, whatever the position.
std::optional<std::string> range_reference_text(const Expression& expression, const RangeItemList& range_items,
                                                const char* position);

// Writes every formula's head and dependency list to standard output. No
// export reaches it: a debugging aid.
void print_dependencies();

#endif  // FORMULA_ENGINE_ANALYSIS_DEPENDENCY_ANALYSIS_H
