// Entry points of the two grammars of the formula engine.
#ifndef FORMULA_ENGINE_PARSE_H
#define FORMULA_ENGINE_PARSE_H

#include "formula_engine/expression.h"

// Parses a formula body (formula language). Answers the tree, or null when
// the text does not parse (the diagnostics are printed).
ExpressionPtr StringToExpression(const char* text);

// Parses a call of a user formula or a range-item pattern (call language).
// Answers the tree, or null when the text does not parse.
ExpressionPtr StringToMacroExpression(const char* text);

#endif  // FORMULA_ENGINE_PARSE_H
