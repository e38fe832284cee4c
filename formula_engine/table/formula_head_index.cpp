// FormulaHeadIndex: linear probing, growth by doubling at four fifths, and
// deletion by shifting the slots after a removed one back. A stored hash is
// never 0, which marks a free slot: probing reads the hashes alone.
#include "formula_engine/table/formula_head_index.h"

#include "formula_engine/table/formula.h"
#include "frame/name_compare.h"

namespace {

constexpr std::size_t first_capacity = 16;

bool has_key(const Formula* formula, std::string_view scope, std::string_view head) {
  return same_name(formula->head, head) && same_name(formula->scope, scope);
}

}  // namespace

uint32_t FormulaHeadIndex::hash(std::string_view scope, std::string_view head) {
  const uint64_t scope_hash = continue_name_hash(name_hash_seed, scope);
  const uint64_t full = continue_name_hash(continue_name_hash(scope_hash, std::string_view("\0", 1)), head);
  const auto folded = static_cast<uint32_t>(full ^ (full >> 32));
  return folded == 0 ? 1 : folded;
}

void FormulaHeadIndex::reserve_one_more() {
  if (firsts_.empty()) {
    grow(first_capacity);
  } else if ((used_ + 1) * 5 > firsts_.size() * 4) {
    grow(firsts_.size() * 2);
  }
}

void FormulaHeadIndex::grow(std::size_t capacity) {
  std::vector<Formula*> firsts(capacity, nullptr);
  std::vector<uint32_t> hashes(capacity, 0);
  for (std::size_t i = 0; i < firsts_.size(); ++i) {
    if (hashes_[i] == 0) continue;
    std::size_t slot = hashes_[i] & (capacity - 1);
    while (hashes[slot] != 0) slot = (slot + 1) & (capacity - 1);
    firsts[slot] = firsts_[i];
    hashes[slot] = hashes_[i];
  }
  firsts_.swap(firsts);
  hashes_.swap(hashes);
}

FormulaHeadIndex::Place FormulaHeadIndex::find(std::string_view scope, std::string_view head) const {
  const uint32_t key_hash = hash(scope, head);
  if (firsts_.empty()) return {0, key_hash, false};
  for (std::size_t slot = key_hash & mask();; slot = (slot + 1) & mask()) {
    if (hashes_[slot] == 0) return {slot, key_hash, false};
    if (hashes_[slot] == key_hash && has_key(firsts_[slot], scope, head)) return {slot, key_hash, true};
  }
}

void FormulaHeadIndex::insert(const Place& place, Formula* first) {
  firsts_[place.slot] = first;
  hashes_[place.slot] = place.hash;
  ++used_;
}

void FormulaHeadIndex::erase(const Place& place) noexcept {
  std::size_t hole = place.slot;
  firsts_[hole] = nullptr;
  hashes_[hole] = 0;
  --used_;
  // A later slot whose home lies at or before the hole (cyclically) moves
  // into it, so that every key stays reachable from its home.
  for (std::size_t slot = (hole + 1) & mask(); hashes_[slot] != 0; slot = (slot + 1) & mask()) {
    const std::size_t home = hashes_[slot] & mask();
    if (((slot - home) & mask()) < ((slot - hole) & mask())) continue;
    firsts_[hole] = firsts_[slot];
    hashes_[hole] = hashes_[slot];
    firsts_[slot] = nullptr;
    hashes_[slot] = 0;
    hole = slot;
  }
}

void FormulaHeadIndex::clear() noexcept {
  std::vector<Formula*>().swap(firsts_);
  std::vector<uint32_t>().swap(hashes_);
  used_ = 0;
}
