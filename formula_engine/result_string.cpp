/*
 * Defines the process-wide result text and checks names against a fixed word list.
 */
#include "formula_engine/result_string.h"

#include <algorithm>
#include <array>

#include "frame/name_compare.h"

std::string result_string;

bool is_this_book(std::string_view name) {
  static constexpr std::array<std::string_view, 3> words = {"this", "thisbook", "thisworkbook"};
  // Stops at the first word that matches.
  return std::ranges::any_of(words, [name](std::string_view word) { return same_name(name, word); });
}
