// The dependency analysis and listing as plain algorithms: every inlined
// body is walked again wherever it is named (the children of its root twice
// over), recursion follows the references, and the coverage test scans the
// list. They read the real formula table (find_formula, formula_list), set
// and clear the same marks and fill the same dependency lists, so the
// differential tests compare their lists, texts and diagnostics with those
// of the engine. Only for small tables: their time can grow exponentially
// and their depth with the length of a chain.
#ifndef TESTS_FORMULA_ENGINE_PLAIN_DEPENDENCIES_H
#define TESTS_FORMULA_ENGINE_PLAIN_DEPENDENCIES_H

#include <cstdint>
#include <string>

#include "formula_engine/analysis/dependency.h"
#include "formula_engine/syntax/expression.h"

namespace plain {

bool dependency_exists(const Expression* expression, const DependencyList& list);

// KSTR_DoDependencyAnalysis
void do_dependency_analysis();

// The text of KSTR_GetDependencies with range_item_list.
std::string get_dependencies(const char* scope, const char* call);

}  // namespace plain

#endif  // TESTS_FORMULA_ENGINE_PLAIN_DEPENDENCIES_H
