// The cycle check: does following the formula references that start in one
// formula's body ever come back to a formula that is still being followed?
#ifndef FORMULA_ENGINE_WALKS_CYCLE_CHECK_H
#define FORMULA_ENGINE_WALKS_CYCLE_CHECK_H

#include <cstdint>
#include <string_view>

#include "formula_engine/syntax/expression.h"

// 1 when a cycle is reachable from the body of find_formula(scope, name);
// 0 when none is, when no such formula is registered or when it has no body.
// The formula itself is not marked before its body is walked: a cycle
// through it is found when the walk meets it a second time. Throws
// Exception ERR_NULL_ARGUMENT for a null scope or name.
int32_t check_cyclic(const char* scope, const char* name);

// True when a cycle is reachable from the tree below expression. Every
// node that find_formula(scope, its name) finds refers to that formula,
// which is then followed into its body (FORMULA_VISITING marks the path)
// while the node's own children are not visited; the arguments of OFFSET are
// not visited either. The marks are cleared before it returns.
bool check_cyclic_expression(std::string_view scope, const Expression* expression);

#endif  // FORMULA_ENGINE_WALKS_CYCLE_CHECK_H
