// The character source of the two lexers and the quoted word they share.
#include "formula_engine/lexer_input.h"

void LexerInput::set(const char* text) {
  text_.assign(text);
  position_ = 0;
}

int LexerInput::getc() {
  const auto character = static_cast<unsigned char>(text_.c_str()[position_]);
  if (character != 0) ++position_;
  return character;
}

void LexerInput::ungetc(int character) {
  // Every give-back follows the read of the token's first character, so the
  // position is never at the start here.
  --position_;
  text_[static_cast<size_t>(position_)] = static_cast<char>(character);
}

void read_quoted_word(LexerInput& input, int quote, std::string& word) {
  word.assign(1, static_cast<char>(quote));
  for (int character = input.getc(); character != 0 && character != quote; character = input.getc()) {
    if (character == '\\') {
      character = input.getc();
      if (character == 0) return;
    }
    word.push_back(static_cast<char>(character));
  }
  word.push_back(static_cast<char>(quote));
}
