// The qualified printer: writes a formula body with the names of registered
// formulas qualified by the scope, such as Book1.f(x)+1. No export reaches it.
#ifndef FORMULA_ENGINE_RESOLUTION_QUALIFIED_PRINTER_H
#define FORMULA_ENGINE_RESOLUTION_QUALIFIED_PRINTER_H

#include <cstdint>
#include <string>
#include <string_view>

#include "formula_engine/syntax/expression.h"

// Empties result_string and prints the body of find_formula(scope, head)
// into it, when there is such a formula with a body; answers result_string
// itself. Throws Exception ERR_NULL_ARGUMENT for a null scope or head.
const std::string& qualified_formula_text(const char* scope, const char* head, int32_t gen);

// Appends the tree below node to result_string: an operator node as its first
// operand, its name and its second operand, inside "( " and " )" when it
// carries EXPR_PARENTHESIZED; any other node as its name and, when it has
// arguments, "(", the arguments separated by ", ", and ")". A name that
// find_formula(scope, name) finds is written as scope "." name. Answers 1.
// gen is passed down unchanged: no name of a generated formula takes a
// prefix of its own.
int32_t print_qualified(std::string_view scope, const Expression* node, int32_t gen);

#endif  // FORMULA_ENGINE_RESOLUTION_QUALIFIED_PRINTER_H
