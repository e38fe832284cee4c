// Letters, digits and letter case of the query language: only the ASCII
// letters and digits count, whatever the system's language settings, and
// bytes are read as unsigned values (0x80-0xFF are neither).
#ifndef FRAME_CHARACTER_CLASSES_H
#define FRAME_CHARACTER_CLASSES_H

#include <string_view>

inline bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

inline bool is_ascii_alnum(char c) { return is_ascii_letter(c) || is_ascii_digit(c); }

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` begins, at `position`, with `word`, folding A-Z onto a-z.
inline bool starts_with_ignoring_case(std::string_view text, size_t position, std::string_view word) {
  if (position > text.size() || text.size() - position < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (ascii_lower(text[position + i]) != ascii_lower(word[i])) return false;
  return true;
}

#endif  // FRAME_CHARACTER_CLASSES_H
