// RandomChoices: the draws that the makers of random ring tables share.
#ifndef TESTS_FORMULA_ENGINE_RANDOM_CHOICES_H
#define TESTS_FORMULA_ENGINE_RANDOM_CHOICES_H

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

class RandomChoices {
 protected:
  // std::mt19937 gives the same numbers with every standard library.
  explicit RandomChoices(uint32_t seed) : random_(seed) {}

  std::size_t below(std::size_t n) { return random_() % n; }
  bool chance(std::size_t percent) { return below(100) < percent; }
  const std::string& pick(const std::vector<std::string>& names) { return names[below(names.size())]; }

  std::mt19937 random_;
};

#endif  // TESTS_FORMULA_ENGINE_RANDOM_CHOICES_H
