// ReferenceTerms: numbers references so that two references get the same
// number exactly when they are identical (names equal ignoring A-Z case,
// children identical pair by pair; "#" counts like any other byte). Each
// distinct subtree is numbered once, so a reference with the parameters of
// its leaf replaced by arguments is numbered in the time of the reference
// and its arguments, however often each argument is put in.
#ifndef FORMULA_ENGINE_REFERENCE_TERMS_H
#define FORMULA_ENGINE_REFERENCE_TERMS_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "formula_engine/expression.h"
#include "formula_engine/parameter_list.h"

class ReferenceTerms {
 public:
  // The number of the tree node.
  uint32_t plain(const Expression& node);
  // The number of the copy of node in which substitute_parameters(params)
  // replaces every node named like a bound parameter by its argument.
  uint32_t substituted(const Expression& node, const ParameterList& params);
  // One more than the greatest number given so far.
  std::size_t size() const { return count_; }

 private:
  uint32_t term(const std::string& name, const std::vector<uint32_t>& children);

  std::unordered_map<std::string, uint32_t> names_;
  // Nodes with at most one child, keyed by the name's number and one more
  // than the child's number (0: no child); the others by the name's number
  // and the children's numbers, as bytes.
  std::unordered_map<uint64_t, uint32_t> small_terms_;
  std::unordered_map<std::string, uint32_t> terms_;
  uint32_t count_ = 0;
  std::unordered_map<const Expression*, uint32_t> plain_of_node_;
};

#endif  // FORMULA_ENGINE_REFERENCE_TERMS_H
