// ReferenceTerms: numbers references so that two references get the same
// number exactly when they are identical (names equal ignoring A-Z case,
// children identical pair by pair; "#" counts like any other byte). Each
// distinct subtree is numbered once, so a reference with the parameters of
// its leaf replaced by arguments is numbered in the time of the reference
// and its arguments, however often each argument is put in.
//
// A request numbers every reference of every body it reads, so the tables
// are kept compact: the folded names in an open-addressing table, the terms
// of nodes with at most one child (almost all of them) in arrays indexed by
// number and an open-addressing table; no allocation per node.
#ifndef FORMULA_ENGINE_ANALYSIS_REFERENCE_TERMS_H
#define FORMULA_ENGINE_ANALYSIS_REFERENCE_TERMS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formula_engine/syntax/expression.h"
#include "formula_engine/table/parameter_list.h"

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
  // The term of a node named name whose children have the numbers on top of
  // child_numbers_ from first on; takes them off.
  uint32_t term(std::string_view name, std::size_t first);
  uint32_t name_number(std::string_view name);
  std::string_view name_text(uint32_t number) const;
  uint32_t one_child_term(uint32_t name, uint32_t child);
  uint32_t small_term(uint64_t key);

  static constexpr uint32_t empty_slot = UINT32_MAX;

  // Folded names, numbered in the order of their first sight: their texts
  // one after another in name_texts_, name n's ending at name_ends_[n],
  // found through slots of a power-of-two count (an empty slot has the
  // number empty_slot) that keep the low half of the name's hash.
  struct NameSlot {
    uint32_t hash;
    uint32_t number;
  };
  std::vector<NameSlot> name_slots_;
  std::string name_texts_;
  std::vector<std::size_t> name_ends_;
  std::string folded_;
  // The term of a node without children, by its name's number (empty_slot:
  // none yet). The term of a node with one child, by the child's number,
  // for the first name seen over that child; the others keyed by the name's
  // number and one more than the child's number in slots of a power-of-two
  // count (an empty slot has the number empty_slot). Nodes with more
  // children by the name's number and the children's numbers, as bytes. New
  // terms thus mostly land at the ends of arrays, not at random slots.
  struct ParentTerm {
    uint32_t name;
    uint32_t number;
  };
  std::vector<uint32_t> leaf_terms_;
  std::vector<ParentTerm> first_parents_;
  struct SmallTerm {
    uint64_t key;
    uint32_t number;
  };
  std::vector<SmallTerm> small_terms_;
  std::size_t small_count_ = 0;
  std::unordered_map<std::string, uint32_t> terms_;
  std::vector<uint32_t> child_numbers_;
  uint32_t count_ = 0;
  std::unordered_map<const Expression*, uint32_t> plain_of_node_;
};

#endif  // FORMULA_ENGINE_ANALYSIS_REFERENCE_TERMS_H
