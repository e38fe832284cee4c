// The call lexer: everything between the delimiters "(", ")", "," and tab is
// one word, so an argument such as Sheet1!A1+2 is a single word.
#include "formula_engine/call_lexer.h"

#include "formula_engine/call_grammar.h"
#include "formula_engine/engine_state.h"

namespace {

bool ends_word(int character) {
  return character == 0 || character == '\t' || character == '(' || character == ')' || character == ',';
}

// Blanks inside and after the word belong to it. A backslash takes the
// character after it literally; at the end of the text it adds nothing.
void read_unquoted_word(int first) {
  token_text.clear();
  if (first == '\\') first = macro_getc();
  if (first != 0) token_text.push_back(static_cast<char>(first));
  for (;;) {
    int character = macro_getc();
    if (ends_word(character)) {
      macro_ungetc(character);
      return;
    }
    if (character == '\\') {
      character = macro_getc();
      if (character == 0) return;
    }
    token_text.push_back(static_cast<char>(character));
  }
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
      read_quoted_word(macro_input, first, token_text);
      return MACRO_WORD;
    default:
      read_unquoted_word(first);
      return MACRO_WORD;
  }
}
