/* The formula grammar: the language of formula bodies. Its actions build
   the Expression tree; the root goes to parse_result. The first syntax
   error ends the parse: no rule takes part in error recovery. */

%define api.prefix {formula_}
%define api.token.prefix {FORMULA_}
%define api.pure full
%expect 0

%code requires {
#include "formula_engine/expression.h"
}

%code {
#include "formula_engine/engine_state.h"
#include "formula_engine/formula_lexer.h"

// Stacks of 200 entries in the parser's frame, grown on the heap by
// doubling up to 10000 entries.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

// Prints the parse error or stack overflow line (parse.cpp).
void formula_error(const char* message);

namespace {

// The parser passes a slot for a token value; no token carries one (the
// text of a word is in token_text).
int formula_lex(FORMULA_STYPE*) { return ::formula_lex(); }

// The operands become the children in source order: the children that
// attach_arguments gives a node from an operand list, without the list.
Expression* operator_node(const char* op, Expression* left, Expression* right = nullptr) {
  ExpressionPtr first(left);
  ExpressionPtr second(right);
  ExpressionPtr node = new_expression(op, EXPR_OPERATOR);
  node->children.reserve(second ? 2 : 1);
  node->children.push_back(std::move(first));
  if (second) node->children.push_back(std::move(second));
  return node.release();
}

// +x and -x: the operand comes after an empty operator node.
Expression* prefix_node(const char* op, Expression* operand) {
  return operator_node(op, new_expression("", EXPR_OPERATOR).release(), operand);
}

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
  : name '(' arglist ')'      { $$ = call_node($1, $3); }
  | '(' expr ')'              { set_expression_flags($2, EXPR_PARENTHESIZED); $$ = $2; }
  | expr '+' expr             { $$ = operator_node("+", $1, $3); }
  | '+' expr %prec '+'        { $$ = prefix_node("+", $2); }
  | expr '-' expr             { $$ = operator_node("-", $1, $3); }
  | '-' expr %prec '-'        { $$ = prefix_node("-", $2); }
  | expr '%'                  { $$ = operator_node("%", $1); }
  | expr '*' expr             { $$ = operator_node("*", $1, $3); }
  | expr '/' expr             { $$ = operator_node("/", $1, $3); }
  | expr '<' expr             { $$ = operator_node("<", $1, $3); }
  | expr '>' expr             { $$ = operator_node(">", $1, $3); }
  | expr '^' expr             { $$ = operator_node("^", $1, $3); }
  | expr GE expr              { $$ = operator_node(">=", $1, $3); }
  | expr LE expr              { $$ = operator_node("<=", $1, $3); }
  | expr '=' expr             { $$ = operator_node("=", $1, $3); }
  | expr NE expr              { $$ = operator_node("<>", $1, $3); }
  | expr ':' expr             { $$ = operator_node(":", $1, $3); }
  | expr '&' expr             { $$ = operator_node("&", $1, $3); }
  | name                      { $$ = $1; }
  | name '|' expr %prec REFERENCE       { $$ = operator_node("|", $1, $3); }
  | '[' name ']' expr %prec REFERENCE   { $$ = operator_node("[]", $2, $4); }
  | name '!' expr %prec REFERENCE       { $$ = operator_node("!", $1, $3); }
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
