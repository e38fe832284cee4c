// The span mark: a name written with one leading "#" refers to the whole span
// of a range item rather than to one of its cells. Matching, lookup keys and
// the indexes of references take such a name less its mark.
#ifndef FORMULA_ENGINE_SYNTAX_SPAN_REFERENCE_H
#define FORMULA_ENGINE_SYNTAX_SPAN_REFERENCE_H

#include <string_view>

inline constexpr bool is_span_reference(std::string_view name) { return !name.empty() && name.front() == '#'; }

// The name less one leading "#", or the name when it has none.
inline constexpr std::string_view without_span_mark(std::string_view name) {
  return is_span_reference(name) ? name.substr(1) : name;
}

#endif  // FORMULA_ENGINE_SYNTAX_SPAN_REFERENCE_H
