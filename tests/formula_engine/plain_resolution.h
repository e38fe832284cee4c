// Resolution as the plain algorithm: recursive walks, every range item tried
// from the front, and no cycle guard, only a cap on the passes. It reads the
// real formula table and range items, so the differential test compares its
// answers with those of the resolver. Only for small tables: its depth grows
// with the tree's. It gives up after a number of passes or when the tree
// grows past a number of nodes.
#ifndef TESTS_FORMULA_ENGINE_PLAIN_RESOLUTION_H
#define TESTS_FORMULA_ENGINE_PLAIN_RESOLUTION_H

#include <cstddef>
#include <string>

namespace plain {

struct Resolution {
  enum Outcome { answered, call_does_not_parse, gave_up } outcome;
  std::string text;
};

// The resolution of call for scope at position with range_item_list (which
// must not be empty), giving up after max_passes passes or when the tree has
// more than max_nodes nodes after a pass.
Resolution resolve_formula(const char* scope, const char* call, const char* position, std::size_t max_passes,
                           std::size_t max_nodes);

}  // namespace plain

#endif  // TESTS_FORMULA_ENGINE_PLAIN_RESOLUTION_H
