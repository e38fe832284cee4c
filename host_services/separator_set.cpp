/*
 * Marks the separator bytes in a 256-entry table, so that both scans test each byte with one
 * lookup.
 */
#include "host_services/separator_set.h"

SeparatorSet::SeparatorSet(std::string_view separators) {
  for (char c : separators) members_[static_cast<unsigned char>(c)] = true;
  // The view may itself contain a NUL.
  members_[0] = false;
}

std::size_t SeparatorSet::span_separators(const char* text) const {
  std::size_t length = 0;
  while (text[length] != '\0' && contains(text[length])) ++length;
  return length;
}

std::size_t SeparatorSet::span_token(const char* text) const {
  std::size_t length = 0;
  while (text[length] != '\0' && !contains(text[length])) ++length;
  return length;
}
