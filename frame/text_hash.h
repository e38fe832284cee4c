// Hash for maps and sets keyed by std::string that are searched with a
// string_view, so that a lookup does not copy the caller's text.
#ifndef FRAME_TEXT_HASH_H
#define FRAME_TEXT_HASH_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// A map from texts compared byte for byte.
template <typename Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// A set of texts compared byte for byte.
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

#endif  // FRAME_TEXT_HASH_H
