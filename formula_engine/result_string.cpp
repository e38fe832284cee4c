#include "formula_engine/result_string.h"

#include <algorithm>
#include <array>

std::string result_string;

namespace {

char fold_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int is_this_book(std::string_view name) {
  static constexpr std::array<std::string_view, 3> words = {"this", "thisbook", "thisworkbook"};
  const auto matches = [name](std::string_view word) {
    return std::ranges::equal(name, word, [](char a, char b) { return fold_ascii_letter(a) == b; });
  };
  return std::ranges::any_of(words, matches) ? 1 : 0;
}
