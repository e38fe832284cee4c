// Case-insensitive comparison of names: only the letters A-Z fold onto a-z;
// every other byte must be equal, whatever the system's language settings.
#ifndef HOST_SERVICES_ASCII_CASE_H
#define HOST_SERVICES_ASCII_CASE_H

#include <string>
#include <string_view>

constexpr char fold_ascii_case(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold_ascii_case(a[i]) != fold_ascii_case(b[i])) return false;
  return true;
}

// The name with A-Z folded onto a-z: equal keys for names that compare equal.
inline std::string folded_ascii_case(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = fold_ascii_case(c);
  return folded;
}

#endif  // HOST_SERVICES_ASCII_CASE_H
