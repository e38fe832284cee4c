// The lexer of the call language, which feeds macro_parse() (call_grammar.y).
#ifndef FORMULA_ENGINE_SYNTAX_CALL_LEXER_H
#define FORMULA_ENGINE_SYNTAX_CALL_LEXER_H

// Makes text the input of the lexer and reads from its start.
void macro_set_input(const char* text);

// The next byte of the input (0-255); 0 at its end, where it stays.
int macro_getc();

// Gives back the character that ended a word.
void macro_ungetc(int character);

// The code of the next token: 0 at the end of the input, "(", ")", ",", or
// MACRO_WORD (its text in macro_input.word()).
int macro_lex();

#endif  // FORMULA_ENGINE_SYNTAX_CALL_LEXER_H
