// The formula lexer: words, quoted texts, the two-character comparisons and
// single-character tokens of formula bodies.
#include "formula_engine/syntax/formula_lexer.h"

#include <array>

#include "formula_engine/engine_state.h"
#include "formula_engine/syntax/formula_grammar.h"

namespace {

// Word characters: A-Z, a-z, 0-9 and _ . \ # $. Bytes 0x80-0xFF are not.
constexpr std::array<bool, 256> word_characters = [] {
  std::array<bool, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
  for (int c = '0'; c <= '9'; ++c) table[c] = true;
  for (char c : {'_', '.', '\\', '#', '$'}) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

// The word characters that a word takes in runs: all but the backslash.
constexpr std::array<bool, 256> plain_word_characters = [] {
  std::array<bool, 256> table = word_characters;
  table['\\'] = false;
  return table;
}();

// The character after "<" or ">" decides between a comparison of two
// characters and the single character.
int read_comparison(int first) {
  const int next = formula_getc();
  if (first == '<' && next == '=') return FORMULA_LE;
  if (first == '<' && next == '>') return FORMULA_NE;
  if (first == '>' && next == '=') return FORMULA_GE;
  formula_ungetc(next);
  return first;
}

// The words, apart from formula_lex(), which then returns the other tokens
// without the work that a word's text takes.
[[gnu::noinline]] int read_quoted(int quote) {
  formula_input.read_quoted_word(quote);
  return FORMULA_WORD;
}

[[gnu::noinline]] int read_unquoted(int first) {
  formula_input.read_unquoted_word(
      first, [](unsigned char c) { return !word_characters[c]; },
      [](unsigned char c) { return plain_word_characters[c]; });
  return FORMULA_WORD;
}

}  // namespace

void formula_set_input(const char* text) { formula_input.set(text); }

int formula_getc() { return formula_input.getc(); }

void formula_ungetc(int character) { formula_input.ungetc(character); }

int formula_lex() {
  int first = formula_getc();
  while (first == ' ' || first == '\t') first = formula_getc();
  switch (first) {
    case '<':
    case '>':
      return read_comparison(first);
    case '"':
    case '\'':
      return read_quoted(first);
    default:
      break;
  }
  if (word_characters[first]) return read_unquoted(first);
  // The end of the text (0), the punctuation and operators of the grammar,
  // and any other character, which no rule accepts.
  return first;
}
