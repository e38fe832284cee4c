// A compact dump of an Expression tree for the tests: name{flags}(children).
//   name   as it is, or in double quotes (with \" and \\) when it is empty or
//          holds a blank, tab, quote, backslash or one of ( ) , { }
//   flags  {o} EXPR_OPERATOR, {p} EXPR_PARENTHESIZED, {x} EXPR_PARAMETER,
//          combined in this order ({op}); nothing when no flag is set
//   children in parentheses, separated by ","; nothing for a leaf
// So -a*b dumps as -{o}(""{o},*{o}(a,b)) and f(a,) as f{p}(a,"").
#ifndef TESTS_FORMULA_ENGINE_TREE_DUMP_H
#define TESTS_FORMULA_ENGINE_TREE_DUMP_H

#include <string>

#include "formula_engine/syntax/expression.h"

std::string dump(const Expression* node);
inline std::string dump(const ExpressionPtr& node) { return dump(node.get()); }

#endif  // TESTS_FORMULA_ENGINE_TREE_DUMP_H
