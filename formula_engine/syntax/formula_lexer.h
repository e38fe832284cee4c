// The lexer of the formula language, which feeds formula_parse()
// (formula_grammar.y).
#ifndef FORMULA_ENGINE_SYNTAX_FORMULA_LEXER_H
#define FORMULA_ENGINE_SYNTAX_FORMULA_LEXER_H

// Makes text the input of the lexer and reads from its start.
void formula_set_input(const char* text);

// The next byte of the input (0-255); 0 at its end, where it stays.
int formula_getc();

// Gives back the character that ended a token.
void formula_ungetc(int character);

// The code of the next token: 0 at the end of the input, a character code,
// or FORMULA_WORD (its text in formula_input.word()), FORMULA_GE, FORMULA_LE,
// FORMULA_NE.
int formula_lex();

#endif  // FORMULA_ENGINE_SYNTAX_FORMULA_LEXER_H
