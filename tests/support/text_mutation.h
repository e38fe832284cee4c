// mutate_one_character: a random change of one character of a text, often
// one that breaks it, for the tests that feed a grammar damaged input.
#ifndef TESTS_SUPPORT_TEXT_MUTATION_H
#define TESTS_SUPPORT_TEXT_MUTATION_H

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

// Inserts, erases or replaces one character at a random place; what is
// inserted or written is a character of noise (not empty).
inline void mutate_one_character(std::mt19937& random, std::string& text, std::string_view noise) {
  const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  const std::size_t at = pick(text.size() + 1);
  const char character = noise[pick(noise.size())];
  switch (pick(3)) {
    case 0:
      text.insert(at, 1, character);
      break;
    case 1:
      if (at < text.size()) text.erase(at, 1);
      break;
    default:
      if (at < text.size()) text[at] = character;
      break;
  }
}

#endif  // TESTS_SUPPORT_TEXT_MUTATION_H
