// Comparison of names in both libraries: scopes, heads, parameter names and
// range-item patterns of the formula engine, the sheet and help file names
// of the host services, the words of the query language and the names of
// the DDE stand-in compare case-insensitively, folding only the letters A-Z
// onto a-z; every other byte, 0x80-0xFF included, must be equal whatever
// the system's language settings.
#ifndef FRAME_NAME_COMPARE_H
#define FRAME_NAME_COMPARE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

inline constexpr char fold_name_char(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline constexpr bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold_name_char(a[i]) != fold_name_char(b[i])) return false;
  }
  return true;
}

// Whether `text` holds, at `position`, the name `word`; false when the text
// ends before the word does.
inline constexpr bool starts_with_name(std::string_view text, std::size_t position, std::string_view word) {
  return position <= text.size() && same_name(text.substr(position, word.size()), word);
}

// The name with A-Z folded onto a-z: equal keys for names that compare equal.
inline std::string folded_name(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = fold_name_char(c);
  return folded;
}

// Hashing that agrees with same_name: FNV-1a over the folded bytes. A key of
// several texts is hashed by continuing from the hash of the text before.
inline constexpr uint64_t name_hash_seed = 14695981039346656037ull;

inline constexpr uint64_t continue_name_hash(uint64_t hash, std::string_view text) {
  for (char c : text) {
    hash ^= static_cast<unsigned char>(fold_name_char(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

inline constexpr std::size_t finish_name_hash(uint64_t hash) { return static_cast<std::size_t>(hash ^ (hash >> 32)); }

// The hash and equality of maps keyed by names, searched with a string_view
// so that a lookup does not copy the caller's text.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept {
    return finish_name_hash(continue_name_hash(name_hash_seed, name));
  }
};

struct SameName {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return same_name(a, b); }
};

// A map from names compared as same_name compares them.
template <typename Value>
using FoldedNameMap = std::unordered_map<std::string, Value, NameHash, SameName>;

#endif  // FRAME_NAME_COMPARE_H
