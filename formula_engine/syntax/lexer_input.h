// LexerInput: the text that one of the two lexers reads, one character at a
// time, with one character of give-back: a private copy, or the caller's
// text read in place for the length of one parse.
#ifndef FORMULA_ENGINE_SYNTAX_LEXER_INPUT_H
#define FORMULA_ENGINE_SYNTAX_LEXER_INPUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class LexerInput {
 public:
  // Copies text (without bound: the parse entry points refuse texts over
  // max_parsed_text_length before they get here) and reads from its start.
  void set(const char* text);

  // Reads text, of length characters, in place from its start; text must
  // outlive the reading.
  void read_in_place(const char* text, std::size_t length);

  // The next byte as an unsigned value (0-255), advancing; at the end of the
  // text 0, without advancing, so that every later call answers 0 again.
  int getc() {
    if (position_ == end_) return 0;
    return static_cast<unsigned char>(text_[position_++]);
  }

  // Reads on while the text has not ended and accept(c) holds for its next
  // byte c (0-255); answers the bytes read.
  template <typename Accept>
  std::string_view read_while(Accept accept) {
    const char* const start = text_ + position_;
    const char* const end = text_ + end_;
    const char* next = start;
    while (next != end && accept(static_cast<unsigned char>(*next))) ++next;
    position_ = static_cast<int32_t>(next - text_);
    return {start, static_cast<std::size_t>(next - start)};
  }

  // Whether the text has ended or ends(c) holds for its next byte c; reads
  // nothing.
  template <typename Ends>
  bool next_ends(Ends ends) const {
    return position_ == end_ || ends(static_cast<unsigned char>(text_[position_]));
  }

  // The byte that the last getc() read, which was not the end, and the run
  // after it while accept(c) holds for the next byte c, read on.
  template <typename Accept>
  std::string_view read_on_from_last(Accept accept) {
    const int32_t start = position_ - 1;
    read_while(accept);
    return {text_ + start, static_cast<std::size_t>(position_ - start)};
  }

  // Moves back by one and stores character there: the lexers give back the
  // one character that ended a token, which the next getc() reads again.
  // That character is the one read there, or the 0 of the end, which then
  // comes one character earlier: the text is never written.
  void ungetc(int character) {
    // Every give-back follows the read of the token's first character, so
    // the position is never at the start here.
    --position_;
    if (character == 0) end_ = position_;
  }

 private:
  std::string copy_;
  const char* text_ = "";
  int32_t position_ = 0;
  int32_t end_ = 0;
};

// Reads the rest of a quoted word whose opening quote was just read, into
// word: the quotes stay part of it, a backslash takes the next character
// literally (so an escaped quote does not end it), and the closing quote is
// appended also when the text ends first. A backslash as the last character
// of the text ends the word before it, without a closing quote. A doubled
// quote does not escape: it ends this word, and the next one begins.
void read_quoted_word(LexerInput& input, int quote, std::string& word);

// Reads an unquoted word whose first character, first, was just read, into
// word: the word ends before the end of the text or the first character c
// for which ends(c) holds, which is given back to be read again. A
// backslash takes the character after it literally, whatever it is; at the
// end of the text it adds nothing. The runs between backslashes are taken
// in one piece: the characters c for which plain(c) holds, which are those
// that neither end the word nor are a backslash.
template <typename Ends, typename Plain>
void read_unquoted_word(LexerInput& input, int first, std::string& word, Ends ends, Plain plain) {
  if (first == '\\') {
    word.clear();
    first = input.getc();
    if (first != 0) {
      word.push_back(static_cast<char>(first));
      word.append(input.read_while(plain));
    }
  } else {
    word.assign(input.read_on_from_last(plain));
    // Most words hold no backslash: the run is the word.
    if (input.next_ends(ends)) return;
  }
  for (;;) {
    int character = input.getc();
    if (character == 0 || ends(character)) {
      input.ungetc(character);
      return;
    }
    if (character == '\\') {
      character = input.getc();
      if (character == 0) return;
    }
    word.push_back(static_cast<char>(character));
    word.append(input.read_while(plain));
  }
}

// read_unquoted_word() with the runs' characters told by ends alone.
template <typename Ends>
void read_unquoted_word(LexerInput& input, int first, std::string& word, Ends ends) {
  read_unquoted_word(input, first, word, ends, [&ends](unsigned char c) { return c != '\\' && !ends(c); });
}

#endif  // FORMULA_ENGINE_SYNTAX_LEXER_INPUT_H
