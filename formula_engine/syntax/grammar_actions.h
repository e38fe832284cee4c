// The actions that the formula grammar and the call grammar share.
#ifndef FORMULA_ENGINE_SYNTAX_GRAMMAR_ACTIONS_H
#define FORMULA_ENGINE_SYNTAX_GRAMMAR_ACTIONS_H

#include "formula_engine/syntax/expression.h"
#include "formula_engine/syntax/parse_storage.h"

// name(arguments): the call node is the name's node, marked as
// parenthesised, with the arguments as its children in order.
inline Expression* call_node(ParseStorage& storage, Expression* name, const ParsedArguments* arguments) {
  set_expression_flags(name, EXPR_PARENTHESIZED);
  storage.attach(name, arguments);
  return name;
}

#endif  // FORMULA_ENGINE_SYNTAX_GRAMMAR_ACTIONS_H
