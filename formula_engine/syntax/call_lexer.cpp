// The call lexer: everything between the delimiters "(", ")", "," and tab is
// one word, so an argument such as Sheet1!A1+2 is a single word.
#include "formula_engine/syntax/call_lexer.h"

#include "formula_engine/engine_state.h"
#include "formula_engine/syntax/call_grammar.h"

namespace {

bool ends_word(int character) {
  return character == 0 || character == '\t' || character == '(' || character == ')' || character == ',';
}

}  // namespace

void macro_set_input(const char* text) { macro_input.set(text); }

int macro_getc() { return macro_input.getc(); }

void macro_ungetc(int character) { macro_input.ungetc(character); }

int macro_lex() {
  int first = macro_getc();
  while (first == ' ' || first == '\t') first = macro_getc();
  switch (first) {
    case 0:
    case '(':
    case ')':
    case ',':
      return first;
    case '"':
    case '\'':
      macro_input.read_quoted_word(first);
      return MACRO_WORD;
    default:
      // Blanks inside and after the word belong to it.
      macro_input.read_unquoted_word(first, ends_word);
      return MACRO_WORD;
  }
}
