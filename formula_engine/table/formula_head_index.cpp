// FormulaHeadIndex: a folded hash of eight bytes at a time, linear probing
// over groups of eight control bytes, growth by doubling at four fifths, and
// deletion by shifting the slots after a removed one back. A key's home slot
// comes from the low bits of its hash and its control byte from the high
// ones.
#include "formula_engine/table/formula_head_index.h"

#include <bit>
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

// A group: the control bytes of eight slots in a row, the first one in the
// lowest byte of a word. A free slot's byte is 0, a used slot's byte has its
// high bit set above seven bits of its key's hash.
static_assert(std::endian::native == std::endian::little, "a group's first byte is its lowest");
constexpr std::size_t group_width = 8;
constexpr uint8_t free_control = 0;

uint8_t control_of(uint32_t key_hash) { return static_cast<uint8_t>(0x80 | key_hash >> 25); }

// The high bit of each free byte.
uint64_t free_bytes(uint64_t group) { return ~group & byte_high_bits; }

// The high bit of each byte equal to control, and of some bytes above one
// (where the subtraction borrows): every candidate's slot is checked.
uint64_t matching_bytes(uint64_t group, uint8_t control) {
  const uint64_t differences = group ^ (control * byte_ones);
  return (differences - byte_ones) & ~differences & byte_high_bits;
}

// The high bits of the bytes below the lowest marked one (all of them when
// none is marked).
uint64_t before_first(uint64_t marked) { return (marked - 1) & ~marked; }

uint64_t group_at(const std::vector<uint8_t>& controls, std::size_t start) {
  uint64_t group;
  std::memcpy(&group, &controls[start], sizeof group);
  return group;
}

std::size_t first_byte(uint64_t marked) { return static_cast<std::size_t>(std::countr_zero(marked)) / 8; }

}  // namespace

uint32_t FormulaHeadIndex::hash(std::string_view scope, std::string_view head) {
  const uint64_t full = continue_hash(continue_hash(name_hash_seed, scope), head) * hash_multiplier;
  return static_cast<uint32_t>(full >> 32);
}

void FormulaHeadIndex::reserve_one_more() {
  if (slots_.empty()) {
    grow(first_capacity);
  } else if ((used_ + 1) * 5 > slots_.size() * 4) {
    grow(slots_.size() * 2);
  }
}

void FormulaHeadIndex::grow(std::size_t capacity) {
  FormulaHeadIndex grown;
  grown.controls_.assign(capacity + group_width - 1, free_control);
  grown.slots_.resize(capacity);
  for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
    if (controls_[slot] == free_control) continue;
    const Slot& old = slots_[slot];
    grown.insert({grown.free_slot(old.hash), old.hash, false}, old.first());
  }
  controls_.swap(grown.controls_);
  slots_.swap(grown.slots_);
}

std::size_t FormulaHeadIndex::free_slot(uint32_t key_hash) const {
  for (std::size_t start = key_hash & mask();; start = (start + group_width) & mask()) {
    const uint64_t free = free_bytes(group_at(controls_, start));
    if (free != 0) return (start + first_byte(free)) & mask();
  }
}

FormulaHeadIndex::Place FormulaHeadIndex::find(std::string_view scope, std::string_view head) const {
  const uint32_t key_hash = hash(scope, head);
  if (slots_.empty()) return {0, key_hash, false};
  const uint8_t control = control_of(key_hash);
  const std::size_t home = key_hash & mask();
  // The home slot's line is read while its control bytes come in: most keys
  // lie there, and the insertion after a miss mostly writes there.
  __builtin_prefetch(&slots_[home]);
  if (controls_[home] == control && slots_[home].hash == key_hash && has_key(slots_[home].first(), scope, head)) {
    return {home, key_hash, true};
  }
  for (std::size_t start = home;; start = (start + group_width) & mask()) {
    const uint64_t group = group_at(controls_, start);
    const uint64_t free = free_bytes(group);
    // The key's run ends at the first free slot.
    for (uint64_t candidates = matching_bytes(group, control) & before_first(free); candidates != 0;
         candidates &= candidates - 1) {
      const std::size_t slot = (start + first_byte(candidates)) & mask();
      const Slot& candidate = slots_[slot];
      if (candidate.hash == key_hash && has_key(candidate.first(), scope, head)) return {slot, key_hash, true};
    }
    if (free != 0) return {(start + first_byte(free)) & mask(), key_hash, false};
  }
}

void FormulaHeadIndex::set_control(std::size_t slot, uint8_t control) {
  controls_[slot] = control;
  if (slot < group_width - 1) controls_[slots_.size() + slot] = control;
}

void FormulaHeadIndex::insert(const Place& place, Formula* first) {
  set_control(place.slot, control_of(place.hash));
  Slot& slot = slots_[place.slot];
  slot.hash = place.hash;
  slot.set_first(first);
  ++used_;
}

void FormulaHeadIndex::erase(const Place& place) noexcept {
  std::size_t hole = place.slot;
  set_control(hole, free_control);
  --used_;
  // A later slot whose home lies at or before the hole (cyclically) moves
  // into it, so that every key stays reachable from its home.
  for (std::size_t slot = (hole + 1) & mask(); controls_[slot] != free_control; slot = (slot + 1) & mask()) {
    const std::size_t home = slots_[slot].hash & mask();
    if (((slot - home) & mask()) < ((slot - hole) & mask())) continue;
    slots_[hole] = slots_[slot];
    set_control(hole, controls_[slot]);
    set_control(slot, free_control);
    hole = slot;
  }
}

void FormulaHeadIndex::clear() noexcept {
  std::vector<uint8_t>().swap(controls_);
  std::vector<Slot>().swap(slots_);
  used_ = 0;
}
