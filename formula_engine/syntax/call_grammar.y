/* The call grammar: the language of calls of user formulas and of
   range-item patterns, a name or a name with a parenthesised list of
   arguments that are again names or calls. Its actions build the
   Expression tree; the root goes to parse_result. The first syntax error
   ends the parse: no rule takes part in error recovery. */

%define api.prefix {macro_}
%define api.token.prefix {MACRO_}
%define api.pure full
%expect 0

%code requires {
#include "formula_engine/syntax/expression.h"
#include "formula_engine/syntax/parse_storage.h"
}

/* The nodes of the tree under construction come from the parse's storage. */
%parse-param {ParseStorage& storage}

%code provides {
// Parses the whole input with storage of its own; a root that the start
// rule set is in parse_result as a tree of its own (parse.cpp).
int macro_parse();
}

%code {
#include "formula_engine/syntax/call_lexer.h"
#include "formula_engine/engine_state.h"
#include "formula_engine/syntax/grammar_actions.h"
#include "frame/parser_stack.h"

// Prints the parse error or stack overflow line (parse.cpp).
void macro_error(const char* message);

namespace {

// The parser passes a slot for a token value; no token carries one (the
// text of a word is macro_input.word()).
int macro_lex(MACRO_STYPE*) { return ::macro_lex(); }

// The error function that the parser calls, with the parse's storage.
void macro_error(ParseStorage&, const char* message) { ::macro_error(message); }

}  // namespace
}

%union {
  Expression* node;
  ParsedArguments* list;
}

/* A failed parse leaves its nodes and holder lists in its storage, which
   the entry point releases as one. */

%token WORD 410

%type <node> expr name
%type <list> arglist

%start macro

%%

macro
  : expr                      { parse_result.reset($1); }
  ;

expr
  : name '(' arglist ')'      { $$ = call_node(storage, $1, $3); }
  | name                      { $$ = $1; }
  ;

arglist
  : expr ',' arglist          { $$ = storage.prepend($1, $3); }
  | expr                      { $$ = storage.prepend($1, nullptr); }
  | %empty                    { $$ = storage.prepend(storage.node("", 0), nullptr); }
  ;

name
  : WORD                      { $$ = storage.node(macro_input.word(), 0); }
  ;

%%
