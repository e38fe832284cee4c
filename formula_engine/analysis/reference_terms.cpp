// ReferenceTerms: the numbering of folded names and of subtrees.
#include "formula_engine/analysis/reference_terms.h"

#include <functional>
#include <utility>

#include "frame/name_compare.h"

std::string_view ReferenceTerms::name_text(uint32_t number) const {
  // Name 0 has no predecessor, so it starts at 0; with ends {3, 7}, name 1 is the four bytes from
  // 3 up to 7.
  const std::size_t begin = number == 0 ? 0 : name_ends_[number - 1];
  return std::string_view(name_texts_).substr(begin, name_ends_[number] - begin);
}

uint32_t ReferenceTerms::name_number(std::string_view name) {
  folded_.assign(name);
  for (char& c : folded_) c = fold_name_char(c);
  // Growing before the probe, even for a name already known, keeps the table at most half full, so
  // a probe always meets an empty slot and ends. With 64 slots and 32 names, 2 * 33 = 66 exceeds
  // 64 and the table doubles to 128.
  if (2 * (name_ends_.size() + 1) > name_slots_.size()) {
    std::vector<NameSlot> slots(name_slots_.empty() ? 64 : 2 * name_slots_.size(), NameSlot{0, empty_slot});
    std::swap(slots, name_slots_);
    for (const NameSlot& slot : slots) {
      if (slot.number == empty_slot) continue;
      // The kept hash places the slot again without reading its text; no comparison is needed,
      // since the old slots hold distinct names.
      std::size_t at = slot.hash & (name_slots_.size() - 1);
      while (name_slots_[at].number != empty_slot) at = (at + 1) & (name_slots_.size() - 1);
      name_slots_[at] = slot;
    }
  }
  const auto hash = static_cast<uint32_t>(std::hash<std::string_view>{}(folded_));
  const std::size_t mask = name_slots_.size() - 1;
  std::size_t at = hash & mask;
  while (name_slots_[at].number != empty_slot) {
    const NameSlot& slot = name_slots_[at];
    // Different names can share a 32-bit hash, so the text decides; the hash test spares most of
    // those comparisons.
    if (slot.hash == hash && name_text(slot.number) == folded_) return slot.number;
    at = (at + 1) & mask;
  }
  const auto number = static_cast<uint32_t>(name_ends_.size());
  name_texts_ += folded_;
  name_ends_.push_back(name_texts_.size());
  name_slots_[at] = {hash, number};
  return number;
}

namespace {

std::size_t slot_of(uint64_t key, std::size_t mask) {
  // The name's number sits in the high half of the key and the mask keeps only low bits, so the
  // high bits are folded down before and after multiplying.
  const uint64_t mixed = (key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(mixed ^ (mixed >> 32)) & mask;
}

}  // namespace

uint32_t ReferenceTerms::small_term(uint64_t key) {
  if (2 * (small_count_ + 1) > small_terms_.size()) {
    std::vector<SmallTerm> slots(small_terms_.empty() ? 64 : 2 * small_terms_.size(), SmallTerm{0, empty_slot});
    std::swap(slots, small_terms_);
    small_count_ = 0;
    for (const SmallTerm& slot : slots) {
      if (slot.number == empty_slot) continue;
      std::size_t at = slot_of(slot.key, small_terms_.size() - 1);
      while (small_terms_[at].number != empty_slot) at = (at + 1) & (small_terms_.size() - 1);
      small_terms_[at] = slot;
      ++small_count_;
    }
  }
  const std::size_t mask = small_terms_.size() - 1;
  std::size_t at = slot_of(key, mask);
  while (small_terms_[at].number != empty_slot) {
    if (small_terms_[at].key == key) return small_terms_[at].number;
    at = (at + 1) & mask;
  }
  small_terms_[at] = {key, count_++};
  ++small_count_;
  return small_terms_[at].number;
}

uint32_t ReferenceTerms::one_child_term(uint32_t name, uint32_t child) {
  // A child's number was given earlier and is below count_, so resizing to count_ always makes
  // room for it.
  if (first_parents_.size() <= child) first_parents_.resize(count_, ParentTerm{0, empty_slot});
  ParentTerm& first = first_parents_[child];
  if (first.number == empty_slot) {
    first = {name, count_++};
    return first.number;
  }
  if (first.name == name) return first.number;
  // Name 2 over child 5 gives 2 in the high half and 6 in the low half, so distinct pairs have
  // distinct keys.
  return small_term(static_cast<uint64_t>(name) << 32 | (child + 1ull));
}

uint32_t ReferenceTerms::term(std::string_view name, std::size_t first) {
  const uint32_t number = name_number(name);
  const std::size_t children = child_numbers_.size() - first;
  uint32_t answer;
  if (children == 0) {
    if (leaf_terms_.size() <= number) leaf_terms_.resize(name_ends_.size(), empty_slot);
    if (leaf_terms_[number] == empty_slot) leaf_terms_[number] = count_++;
    answer = leaf_terms_[number];
  } else if (children == 1) {
    answer = one_child_term(number, child_numbers_[first]);
  } else {
    // Every number takes four bytes, so the key's length fixes the child count: three children
    // make 16 bytes.
    std::string key(reinterpret_cast<const char*>(&number), sizeof(uint32_t));
    key.append(reinterpret_cast<const char*>(child_numbers_.data() + first), children * sizeof(uint32_t));
    // Terms already in the map are below count_, so getting count_ back means that this node is
    // new and uses up the number.
    answer = terms_.try_emplace(std::move(key), count_).first->second;
    if (answer == count_) ++count_;
  }
  // Numbers below first belong to ancestors still collecting their children and must stay.
  child_numbers_.resize(first);
  return answer;
}

// Recursion over one tree: trees of references are bodies' subtrees (at most
// 1023 characters) or records made of them.
uint32_t ReferenceTerms::plain(const Expression& node) {
  // Results are remembered by address, so a node must stay unchanged and alive while this object
  // is in use.
  const auto known = plain_of_node_.find(&node);
  if (known != plain_of_node_.end()) return known->second;
  const std::size_t first = child_numbers_.size();
  for (const ExpressionPtr& child : node.children) {
    // The recursive call leaves the stack as it found it, so siblings' numbers stay contiguous
    // from first on.
    const uint32_t child_number = plain(*child);
    child_numbers_.push_back(child_number);
  }
  const uint32_t number = term(node.name, first);
  plain_of_node_.emplace(&node, number);
  return number;
}

uint32_t ReferenceTerms::substituted(const Expression& node, const ParameterList& params) {
  // The argument goes through plain, so parameter names inside it are not replaced again, and the
  // replaced node's own children are dropped. Other results are not remembered by node, because
  // they depend on params.
  if (const Expression* argument = params.find_argument(node.name)) return plain(*argument);
  const std::size_t first = child_numbers_.size();
  for (const ExpressionPtr& child : node.children) {
    const uint32_t child_number = substituted(*child, params);
    child_numbers_.push_back(child_number);
  }
  return term(node.name, first);
}
