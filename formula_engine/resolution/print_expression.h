// The printer of resolution: writes a tree back as worksheet formula text.
#ifndef FORMULA_ENGINE_RESOLUTION_PRINT_EXPRESSION_H
#define FORMULA_ENGINE_RESOLUTION_PRINT_EXPRESSION_H

#include <string_view>

#include "formula_engine/syntax/expression.h"

// Appends the tree below node to result_string, with nothing between its
// tokens. Names are written unchanged, but a this-book word is written as
// scope. Operators "|" and "!" join their operands; "[]" writes "[", its
// first operand, "]" and its second; every other operator is written between
// its operands, in parentheses when it carries EXPR_PARENTHESIZED. Any other
// node writes its name and, when it has arguments, "(", the arguments
// separated by ",", and ")". A null node writes nothing.
void print_expression(std::string_view scope, const Expression* node);

#endif  // FORMULA_ENGINE_RESOLUTION_PRINT_EXPRESSION_H
