/* The query grammar: select items from tables where conditions.

   The parser builds no tree: its actions record the query in the model
   (query_actions.h). Every action that takes a token's text runs right
   after that token, before another is read: the state reached after such a
   token has the action's reduction as its only step, which the parser takes
   without looking ahead. */

%define api.prefix {query_}

%code top {
#include <cstdio>
#include <cstring>
}

%code requires {
/* The parser: 0 when the query was accepted, 1 after a syntax error, 2 when
   its stack overflowed. It sets the scanner on the text at query_input
   first, so it reads from the start of that text. */
int query_parse();

/* Writes a parser message, with the line count and the current token's
   text, to standard error. */
int query_error(const char* message);
}

%{
#include "frame/parser_stack.h"
#include "range_query/query_actions.h"
#include "range_query/query_scanner.h"
#include "range_query/query_state.h"

/* The parser's two messages, in this system's words. */
static const char* query_parser_message(const char* generator_text) {
  return std::strcmp(generator_text, "memory exhausted") == 0 ? "parser stack overflow" : "parse error";
}
#define YY_(message) query_parser_message(message)
%}

%initial-action { query_scan_input(); }

%token SELECT 257 FROM 258 WHERE 259 NAME 260
%token LPAREN 261 LBRACKET 262 LBRACE 263 RPAREN 264 RBRACKET 265 RBRACE 266
%token RELOP 267 PLUS 268 MINUS 269 STAR 270 SLASH 271
%token AND 272 OR 273 COMMA 274 HASH 275 QUOTE 276

%start query

%%

query
  : SELECT sel_list FROM from_list WHERE cond  { std::printf("\nquery parsed successfully\n"); }
  ;

sel_list
  : sel_list sel_item
  | sel_item
  ;

sel_item
  : NAME      { add_select_item(query_token_text); }
  | LPAREN    { append_to_template(query_token_text); }
  | LBRACKET  { append_to_template(query_token_text); }
  | RBRACKET  { append_to_template(query_token_text); }
  | RPAREN    { append_to_template(query_token_text); }
  | COMMA     { append_to_template(query_token_text); }
  | arith_op
  ;

arith_op
  : STAR   { append_to_template(query_token_text); }
  | SLASH  { append_to_template(query_token_text); }
  | PLUS   { append_to_template(query_token_text); }
  | MINUS  { append_to_template(query_token_text); }
  ;

from_list
  : table_list
  | table
  ;

table_list
  : table_heads table
  ;

table_heads
  : table_heads table_comma
  | table_comma
  ;

table_comma
  : table COMMA
  ;

table
  : source NAME  { add_alias(query_token_text); }
  | source
  ;

source
  : NAME      { split_source(query_token_text); }
  | LBRACKET  { begin_bracketed_source(query_token_text); }
    NAME      { set_bracketed_source_book(query_token_text); }
    RBRACKET  { append_to_source_sheet(query_token_text); }
    NAME      { append_to_source_sheet(query_token_text); }
  ;

cond
  : cond OR  { add_or_entry(); } conj
  | conj
  ;

conj
  : conj AND  { add_and_entry(); } factor
  | factor
  ;

factor
  : LPAREN  { add_open_entry(); } cond RPAREN  { add_close_entry(); }
  | comparison
  ;

comparison
  : arith_expr RELOP  { append_to_condition(query_token_text); } arith_expr
  ;

arith_expr
  : arith_expr PLUS   { append_to_condition(query_token_text); } term
  | arith_expr MINUS  { append_to_condition(query_token_text); } term
  | term
  ;

term
  : term STAR   { append_to_condition(query_token_text); } operand
  | term SLASH  { append_to_condition(query_token_text); } operand
  | operand
  ;

operand
  : LBRACE    { append_to_condition("("); } arith_expr RBRACE  { append_to_condition(")"); }
  | NAME      { begin_condition_name(query_token_text); count_condition_name(); }
  | LBRACKET  { begin_condition_name(query_token_text); }
    NAME      { append_to_condition_name(query_token_text); }
    RBRACKET  { append_to_condition_name(query_token_text); }
    NAME      { append_to_condition_name(query_token_text); count_condition_name(); }
  | HASH NAME { begin_condition_name(query_token_text); count_condition_name(); }
    LBRACE    { append_to_condition("("); } args RBRACE  { append_to_condition(")"); }
  | quoted
  ;

args
  : args COMMA  { append_to_condition(query_token_text); } arith_expr
  | arith_expr
  ;

quoted
  : QUOTE  { append_to_condition("\""); } qtokens QUOTE  { append_to_condition("\""); }
  ;

qtokens
  : qtokens qtoken
  | qtoken
  ;

/* Inside a quoted text every token but the quote counts as text. */
qtoken
  : NAME      { append_to_condition(query_token_text); }
  | HASH      { append_to_condition(query_token_text); }
  | RELOP     { append_to_condition(query_token_text); }
  | SELECT    { append_to_condition(query_token_text); }
  | FROM      { append_to_condition(query_token_text); }
  | WHERE     { append_to_condition(query_token_text); }
  | AND       { append_to_condition(query_token_text); }
  | OR        { append_to_condition(query_token_text); }
  | MINUS     { append_to_condition(query_token_text); }
  | PLUS      { append_to_condition(query_token_text); }
  | STAR      { append_to_condition(query_token_text); }
  | SLASH     { append_to_condition(query_token_text); }
  | LBRACKET  { append_to_condition(query_token_text); }
  | RBRACKET  { append_to_condition(query_token_text); }
  | LPAREN    { append_to_condition(query_token_text); }
  | RPAREN    { append_to_condition(query_token_text); }
  | LBRACE    { append_to_condition(query_token_text); }
  | RBRACE    { append_to_condition(query_token_text); }
  | COMMA     { append_to_condition(query_token_text); }
  ;

%%

int query_error(const char* message) {
  std::fprintf(stderr, "Error in %d and error is %s\n check %s ", static_cast<int>(query_line_count), message,
               query_token_text);
  return 1;
}
