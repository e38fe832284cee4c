// The character source of the two lexers and the quoted word they share.
#include "formula_engine/lexer_input.h"


// Reads from a private copy, so the caller's text need not outlive this call.
void LexerInput::set(const char* text) {
  copy_.assign(text);
  read_in_place(copy_.c_str(), copy_.size());
}

void LexerInput::read_in_place(const char* text, std::size_t length) {
  text_ = text;
  position_ = 0;
  end_ = static_cast<int32_t>(length);
}

// The word keeps its quotes but loses the backslash of an escape: after an opening ', the input
// a\'b' gives 'a'b'.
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
