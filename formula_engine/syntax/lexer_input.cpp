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
  word_ = {};
  word_unsaved_ = false;
}

void LexerInput::read_quoted_word(int quote) {
  const int32_t start = position_ - 1;
  // The runs up to the next quote or backslash, each in one piece.
  const auto in_run = [quote](int c) { return c != 0 && c != quote && c != '\\'; };
  read_while(in_run);
  const std::string_view opened = read_since(start);
  int character = getc();
  // Most quoted words hold no backslash and are closed: read in place.
  if (character == quote) {
    keep_word(read_since(start));
    return;
  }
  std::string& word = built_word_;
  word.assign(opened);
  // After a run: the end of the text, the closing quote or a backslash.
  while (character == '\\') {
    character = getc();
    if (character == 0) {
      keep_word(word);
      return;
    }
    word.push_back(static_cast<char>(character));
    word.append(read_while(in_run));
    character = getc();
  }
  word.push_back(static_cast<char>(quote));
  keep_word(word);
}
