// Entry points of the two grammars of the formula engine.
#ifndef FORMULA_ENGINE_SYNTAX_PARSE_H
#define FORMULA_ENGINE_SYNTAX_PARSE_H

#include "formula_engine/syntax/expression.h"

// Parses a formula body (formula language) of at most 1023 characters.
// Answers the tree, which the caller owns, or null when the text does not
// parse or is longer: then "# Error : parse error near <last word>" is on
// standard error and "PARSE ERROR in StringToExpression (<text>)" on
// standard output.
ExpressionPtr StringToExpression(const char* text);

// Parses a call of a user formula or a range-item pattern (call language)
// of at most 1023 characters. Answers the tree, which the caller owns, or
// null when the text does not parse or is longer: then both lines, the
// parse error and "PARSE ERROR in StringToMacroExpression (<text>,<root>)",
// are on standard output.
ExpressionPtr StringToMacroExpression(const char* text);

#endif  // FORMULA_ENGINE_SYNTAX_PARSE_H
