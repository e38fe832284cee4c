// The character source of the two lexers and the quoted word they share.
#include "formula_engine/syntax/lexer_input.h"

void LexerInput::set(const char* text) {
  copy_.assign(text);
  read_in_place(copy_.c_str(), copy_.size());
}

void LexerInput::read_in_place(const char* text, std::size_t length) {
  text_ = text;
  position_ = 0;
  end_ = static_cast<int32_t>(length);
}

void read_quoted_word(LexerInput& input, int quote, std::string& word) {
  word.assign(1, static_cast<char>(quote));
  for (;;) {
    // The run up to the next quote or backslash, in one piece.
    word.append(input.read_while([quote](int c) { return c != 0 && c != quote && c != '\\'; }));
    int character = input.getc();
    if (character == 0 || character == quote) break;
    character = input.getc();  // after a backslash
    if (character == 0) return;
    word.push_back(static_cast<char>(character));
  }
  word.push_back(static_cast<char>(quote));
}
