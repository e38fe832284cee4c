// XorshiftRandom: a small generator of our own (xorshift32), so that a seed
// gives the same random tables with every standard library.
#ifndef TESTS_SUPPORT_XORSHIFT_RANDOM_H
#define TESTS_SUPPORT_XORSHIFT_RANDOM_H

#include <cstddef>
#include <cstdint>

class XorshiftRandom {
 public:
  // state must not be 0.
  explicit XorshiftRandom(uint32_t state) : state_(state) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  std::size_t below(std::size_t n) { return next() % n; }

 private:
  uint32_t state_;
};

#endif  // TESTS_SUPPORT_XORSHIFT_RANDOM_H
