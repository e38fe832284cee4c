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
#include "formula_engine/expression.h"
}

%code {
#include "formula_engine/call_lexer.h"
#include "formula_engine/engine_state.h"

// Stacks of 200 entries in the parser's frame, grown on the heap by
// doubling up to 10000 entries.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

// Prints the parse error or stack overflow line (parse.cpp).
void macro_error(const char* message);

namespace {

// The parser passes a slot for a token value; no token carries one (the
// text of a word is in token_text).
int macro_lex(MACRO_STYPE*) { return ::macro_lex(); }

Expression* call_node(Expression* name, ArgumentList* arguments) {
  set_expression_flags(name, EXPR_PARENTHESIZED);
  attach_arguments(name, arguments);
  delete arguments;
  return name;
}

}  // namespace
}

%union {
  Expression* node;
  ArgumentList* list;
}

/* A failed parse releases every node and holder list it built. */
%destructor { delete $$; } <node>
%destructor { delete $$; } <list>

%token WORD 410

%type <node> expr name
%type <list> arglist

%start macro

%%

macro
  : expr                      { parse_result.reset($1); }
  ;

expr
  : name '(' arglist ')'      { $$ = call_node($1, $3); }
  | name                      { $$ = $1; }
  ;

arglist
  : expr ',' arglist          { $$ = prepend_argument($1, $3); }
  | expr                      { $$ = prepend_argument($1, nullptr); }
  | %empty                    { $$ = prepend_argument(new_expression("", 0).release(), nullptr); }
  ;

name
  : WORD                      { $$ = new_expression(token_text.c_str(), 0).release(); }
  ;

%%
