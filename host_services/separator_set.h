// The separator bytes of a split and the two scans over them.
//
// A byte separates when it occurs in the separators text; every byte value
// counts, 128-255 included. The NUL that ends a text never separates: the
// scans stop at it.
#ifndef HOST_SERVICES_SEPARATOR_SET_H
#define HOST_SERVICES_SEPARATOR_SET_H

#include <array>
#include <cstddef>
#include <string_view>

class SeparatorSet {
 public:
  explicit SeparatorSet(std::string_view separators);

  bool contains(char c) const { return members_[static_cast<unsigned char>(c)]; }

  // The number of separators at the start of the NUL-terminated text.
  std::size_t span_separators(const char* text) const;
  // The number of bytes before the first separator or the NUL of the text.
  std::size_t span_token(const char* text) const;

 private:
  std::array<bool, 256> members_{};
};

#endif  // HOST_SERVICES_SEPARATOR_SET_H
