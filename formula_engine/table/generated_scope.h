// Generated scopes: a scope longer than five characters that ends in
// "_GEN_", in any letter case, is generated; its formulas are registered and
// resolved in its stem, the scope without that suffix. Registration and
// resolution each copy the stem into a buffer of their own.
#ifndef FORMULA_ENGINE_TABLE_GENERATED_SCOPE_H
#define FORMULA_ENGINE_TABLE_GENERATED_SCOPE_H

#include <optional>
#include <string_view>

#include "frame/name_compare.h"

inline constexpr std::string_view generated_scope_suffix = "_GEN_";

// The stem of scope (a view into it) when the scope is generated, else none.
inline constexpr std::optional<std::string_view> generated_stem(std::string_view scope) {
  if (scope.size() <= generated_scope_suffix.size()) return std::nullopt;
  const std::size_t stem_length = scope.size() - generated_scope_suffix.size();
  if (!same_name(scope.substr(stem_length), generated_scope_suffix)) return std::nullopt;
  return scope.substr(0, stem_length);
}

#endif  // FORMULA_ENGINE_TABLE_GENERATED_SCOPE_H
