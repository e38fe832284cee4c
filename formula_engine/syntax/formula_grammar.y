/* The formula grammar: the language of formula bodies. Its actions build
   the Expression tree; the root goes to parse_result. The first syntax
   error ends the parse: no rule takes part in error recovery. */

%define api.prefix {formula_}
%define api.token.prefix {FORMULA_}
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
int formula_parse();
}

%code {
#include "formula_engine/engine_state.h"
#include "formula_engine/syntax/formula_lexer.h"
#include "formula_engine/syntax/grammar_actions.h"
#include "frame/parser_stack.h"

// Prints the parse error or stack overflow line (parse.cpp).
void formula_error(const char* message);

namespace {

// The parser passes a slot for a token value; no token carries one (the
// text of a word is formula_input.word()).
int formula_lex(FORMULA_STYPE*) { return ::formula_lex(); }

// The error function that the parser calls, with the parse's storage.
void formula_error(ParseStorage&, const char* message) { ::formula_error(message); }

// +x and -x: the operand comes after an empty operator node.
Expression* prefix_node(ParseStorage& storage, const char* op, Expression* operand) {
  return storage.operator_node(op, storage.node("", EXPR_OPERATOR), operand);
}

}  // namespace
}

%union {
  Expression* node;
  ParsedArguments* list;
}

/* A failed parse leaves its nodes and holder lists in its storage, which
   the entry point releases as one. */

%token WORD 410
%token GE 420
%token LE 430
%token NE 440

/* From the loosest to the tightest. A prefix + or - takes the precedence of
   its operator, so its operand reaches over "*" and everything tighter. The
   three reference forms bind tighter than every operator. */
%precedence '%'
%left '+' '-'
%left '*' '/'
%left '^'
%left '<' '>' '=' GE LE NE
%left ':' '&'
%precedence REFERENCE

%type <node> expr name
%type <list> arglist

%start formula

%%

formula
  : expr                      { parse_result.reset($1); }
  ;

expr
  : name '(' arglist ')'      { $$ = call_node(storage, $1, $3); }
  | '(' expr ')'              { set_expression_flags($2, EXPR_PARENTHESIZED); $$ = $2; }
  | expr '+' expr             { $$ = storage.operator_node("+", $1, $3); }
  | '+' expr %prec '+'        { $$ = prefix_node(storage, "+", $2); }
  | expr '-' expr             { $$ = storage.operator_node("-", $1, $3); }
  | '-' expr %prec '-'        { $$ = prefix_node(storage, "-", $2); }
  | expr '%'                  { $$ = storage.operator_node("%", $1); }
  | expr '*' expr             { $$ = storage.operator_node("*", $1, $3); }
  | expr '/' expr             { $$ = storage.operator_node("/", $1, $3); }
  | expr '<' expr             { $$ = storage.operator_node("<", $1, $3); }
  | expr '>' expr             { $$ = storage.operator_node(">", $1, $3); }
  | expr '^' expr             { $$ = storage.operator_node("^", $1, $3); }
  | expr GE expr              { $$ = storage.operator_node(">=", $1, $3); }
  | expr LE expr              { $$ = storage.operator_node("<=", $1, $3); }
  | expr '=' expr             { $$ = storage.operator_node("=", $1, $3); }
  | expr NE expr              { $$ = storage.operator_node("<>", $1, $3); }
  | expr ':' expr             { $$ = storage.operator_node(":", $1, $3); }
  | expr '&' expr             { $$ = storage.operator_node("&", $1, $3); }
  | name                      { $$ = $1; }
  | name '|' expr %prec REFERENCE       { $$ = storage.operator_node("|", $1, $3); }
  | '[' name ']' expr %prec REFERENCE   { $$ = storage.operator_node("[]", $2, $4); }
  | name '!' expr %prec REFERENCE       { $$ = storage.operator_node("!", $1, $3); }
  ;

arglist
  : expr ',' arglist          { $$ = storage.prepend($1, $3); }
  | expr                      { $$ = storage.prepend($1, nullptr); }
  | %empty                    { $$ = storage.prepend(storage.node("", 0), nullptr); }
  ;

name
  : WORD                      { $$ = storage.node(formula_input.word(), 0); }
  ;

%%
