// Character classes of both libraries: only the ASCII letters and digits
// count, whatever the system's language settings, and bytes from 0x80 up
// are neither.
#ifndef FRAME_CHARACTER_CLASSES_H
#define FRAME_CHARACTER_CLASSES_H

inline constexpr bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

inline constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

inline constexpr bool is_ascii_alnum(char c) { return is_ascii_letter(c) || is_ascii_digit(c); }

// A blank between the words of a text: a space or a tab.
inline constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

#endif  // FRAME_CHARACTER_CLASSES_H
