// FormulaHeadIndex: a folded hash of eight bytes at a time, linear probing,
// growth by doubling at four fifths, and deletion by shifting the slots after
// a removed one back. A stored hash is never 0, which marks a free slot:
// probing reads the slots' hashes and no formula.
#include "formula_engine/table/formula_head_index.h"

#include <cstring>

#include "formula_engine/table/formula.h"
#include "frame/name_compare.h"

namespace {

constexpr std::size_t first_capacity = 16;

bool has_key(const Formula* formula, std::string_view scope, std::string_view head) {
  return same_name(formula->head, head) && same_name(formula->scope, scope);
}

constexpr uint64_t byte_ones = 0x0101010101010101ull;
constexpr uint64_t byte_high_bits = 0x80 * byte_ones;
constexpr uint64_t hash_multiplier = 0x9E3779B97F4A7C15ull;

// Eight bytes of a name with A-Z folded onto a-z, as same_name compares
// them: a byte gains 0x20 when its high bit is clear and its low seven bits
// lie in 'A'..'Z'. The sums stay within their bytes.
uint64_t folded_bytes(uint64_t bytes) {
  const uint64_t low_seven = bytes & ~byte_high_bits;
  const uint64_t from_a = low_seven + (0x80 - 'A') * byte_ones;  // high bit: at least 'A'
  const uint64_t past_z = low_seven + (0x7F - 'Z') * byte_ones;  // high bit: beyond 'Z'
  const uint64_t upper = from_a & ~past_z & ~bytes & byte_high_bits;
  return bytes | (upper >> 2);
}

uint64_t mix(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * hash_multiplier;
  return hash ^ (hash >> 29);
}

template <typename Word>
uint64_t load(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The last eight bytes of a text, which may overlap the words before them,
// or all of a shorter text that is not empty, in one word read in pieces of
// fixed size.
uint64_t tail_word(const char* bytes, std::size_t size) {
  if (size >= 8) return load<uint64_t>(bytes + size - 8);
  if (size >= 4) return load<uint32_t>(bytes) | load<uint32_t>(bytes + size - 4) << 32;
  return load<uint8_t>(bytes) << 16 | load<uint8_t>(bytes + size / 2) << 8 | load<uint8_t>(bytes + size - 1);
}

// The text eight bytes at a time, then its length.
uint64_t continue_hash(uint64_t hash, std::string_view text) {
  std::size_t i = 0;
  for (; text.size() - i > 8; i += 8) hash = mix(hash, folded_bytes(load<uint64_t>(text.data() + i)));
  if (!text.empty()) hash = mix(hash, folded_bytes(tail_word(text.data(), text.size())));
  return mix(hash, text.size());
}

}  // namespace

uint32_t FormulaHeadIndex::hash(std::string_view scope, std::string_view head) {
  const uint64_t full = continue_hash(continue_hash(name_hash_seed, scope), head) * hash_multiplier;
  const auto folded = static_cast<uint32_t>(full >> 32);
  return folded == 0 ? 1 : folded;
}

void FormulaHeadIndex::reserve_one_more() {
  if (slots_.empty()) {
    grow(first_capacity);
  } else if ((used_ + 1) * 5 > slots_.size() * 4) {
    grow(slots_.size() * 2);
  }
}

void FormulaHeadIndex::grow(std::size_t capacity) {
  std::vector<Slot> slots(capacity);
  for (const Slot& old : slots_) {
    if (old.hash == 0) continue;
    std::size_t slot = old.hash & (capacity - 1);
    while (slots[slot].hash != 0) slot = (slot + 1) & (capacity - 1);
    slots[slot] = old;
  }
  slots_.swap(slots);
}

FormulaHeadIndex::Place FormulaHeadIndex::find(std::string_view scope, std::string_view head) const {
  const uint32_t key_hash = hash(scope, head);
  if (slots_.empty()) return {0, key_hash, false};
  for (std::size_t slot = key_hash & mask();; slot = (slot + 1) & mask()) {
    const Slot& candidate = slots_[slot];
    if (candidate.hash == 0) return {slot, key_hash, false};
    if (candidate.hash == key_hash && has_key(candidate.first(), scope, head)) return {slot, key_hash, true};
  }
}

void FormulaHeadIndex::insert(const Place& place, Formula* first) {
  Slot& slot = slots_[place.slot];
  slot.hash = place.hash;
  slot.set_first(first);
  ++used_;
}

void FormulaHeadIndex::erase(const Place& place) noexcept {
  std::size_t hole = place.slot;
  slots_[hole] = Slot{};
  --used_;
  // A later slot whose home lies at or before the hole (cyclically) moves
  // into it, so that every key stays reachable from its home.
  for (std::size_t slot = (hole + 1) & mask(); slots_[slot].hash != 0; slot = (slot + 1) & mask()) {
    const std::size_t home = slots_[slot].hash & mask();
    if (((slot - home) & mask()) < ((slot - hole) & mask())) continue;
    slots_[hole] = slots_[slot];
    slots_[slot] = Slot{};
    hole = slot;
  }
}

void FormulaHeadIndex::clear() noexcept {
  std::vector<Slot>().swap(slots_);
  used_ = 0;
}
