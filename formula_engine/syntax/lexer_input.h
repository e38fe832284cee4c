// LexerInput: the text that one of the two lexers reads, one character at a
// time, with one character of give-back: a private copy, or the caller's
// text read in place for the length of one parse. It also reads the words of
// both lexers and keeps the last one, in place in the text when it holds no
// escape, until it is saved to the shared token text.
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

  // Reads the rest of a quoted word whose opening quote was just read: the
  // quotes stay part of it, a backslash takes the next character literally
  // (so an escaped quote does not end it), and the closing quote is appended
  // also when the text ends first. A backslash as the last character of the
  // text ends the word before it, without a closing quote. A doubled quote
  // does not escape: it ends this word, and the next one begins.
  void read_quoted_word(int quote);

  // Reads an unquoted word whose first character, first, was just read: the
  // word ends before the end of the text or the first character c for which
  // ends(c) holds, which is given back to be read again. A backslash takes
  // the character after it literally, whatever it is; at the end of the
  // text it adds nothing. The runs between backslashes are taken in one
  // piece: the characters c for which plain(c) holds, which are those that
  // neither end the word nor are a backslash.
  template <typename Ends, typename Plain>
  void read_unquoted_word(int first, Ends ends, Plain plain);

  // read_unquoted_word() with the runs' characters told by ends alone.
  template <typename Ends>
  void read_unquoted_word(int first, Ends ends) {
    read_unquoted_word(first, ends, [&ends](unsigned char c) { return c != '\\' && !ends(c); });
  }

  // The text of the word read last, valid while the text is read: a part of
  // the text, or the word as built when it held escapes.
  std::string_view word() const { return word_; }

  // Copies the word read last into saved, unless it was saved already or no
  // word was read since the text was set; the lexers' words reach the shared
  // token text this way, at the end of a parse and before its error line.
  void save_word(std::string& saved) {
    if (!word_unsaved_) return;
    saved.assign(word_);
    word_unsaved_ = false;
  }

 private:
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

  // The text from the byte at start up to the position.
  std::string_view read_since(int32_t start) const {
    return {text_ + start, static_cast<std::size_t>(position_ - start)};
  }

  // read_unquoted_word() for a word that holds a backslash, from its first
  // character, at start, on: the word as built.
  template <typename Ends, typename Plain>
  [[gnu::noinline]] void build_unquoted_word(int32_t start, Ends ends, Plain plain);

  // The word read last becomes text.
  void keep_word(std::string_view text) {
    word_ = text;
    word_unsaved_ = true;
  }

  std::string copy_;
  const char* text_ = "";
  int32_t position_ = 0;
  int32_t end_ = 0;

  std::string_view word_;
  bool word_unsaved_ = false;
  // A word that held escapes, as built.
  std::string built_word_;
};

template <typename Ends, typename Plain>
void LexerInput::read_unquoted_word(int first, Ends ends, Plain plain) {
  const int32_t start = position_ - 1;
  if (first != '\\') {
    read_while(plain);
    // Most words hold no backslash: the run is the word, read in place.
    if (next_ends(ends)) {
      keep_word(read_since(start));
      return;
    }
  }
  build_unquoted_word(start, ends, plain);
}

template <typename Ends, typename Plain>
void LexerInput::build_unquoted_word(int32_t start, Ends ends, Plain plain) {
  std::string& word = built_word_;
  word.clear();
  // The first character is one that does not end the word.
  position_ = start;
  for (;;) {
    int character = getc();
    if (character == 0 || ends(character)) {
      ungetc(character);
      break;
    }
    if (character == '\\') {
      character = getc();
      if (character == 0) break;
    }
    word.push_back(static_cast<char>(character));
    word.append(read_while(plain));
  }
  keep_word(word);
}

#endif  // FORMULA_ENGINE_SYNTAX_LEXER_INPUT_H
