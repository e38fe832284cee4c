// FormulaHeadIndex: the index of the formula table by scope and head (both
// with A-Z folded). Each key has one slot, which holds the newest formula of
// that key; the older ones follow it in their chain (formula_table.h). Open
// addressing with linear probing over an array of slots, each holding the
// key's hash beside the formula, and beside it an array of one control byte
// per slot: free, or used with seven more bits of the key's hash. A probe
// reads the control bytes, eight at a time, and reads a slot only where its
// control byte matches the key, and the formula only where the slot's hash
// matches too. A miss thus waits only for control bytes, which are few
// enough to stay in the cache, while the line of the key's home slot, which
// a hit or the insertion after a miss mostly needs, is fetched beside them.
// A place found by find() stays valid for insert() until the index changes.
#ifndef FORMULA_ENGINE_TABLE_FORMULA_HEAD_INDEX_H
#define FORMULA_ENGINE_TABLE_FORMULA_HEAD_INDEX_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

class Formula;

class FormulaHeadIndex {
 public:
  struct Place {
    std::size_t slot;
    uint32_t hash;
    bool found;
  };

  static uint32_t hash(std::string_view scope, std::string_view head);

  // Makes room for one key more, so that the next insert() does not move
  // the slots. Throws std::bad_alloc, leaving the index as it was.
  void reserve_one_more();

  // The slot of the key, or the free slot where it would go (found false).
  Place find(std::string_view scope, std::string_view head) const;
  Formula* at(const Place& place) const { return place.found ? slots_[place.slot].first() : nullptr; }

  // Puts first, the only formula of its key, at a place that find() gave
  // for that key after reserve_one_more().
  void insert(const Place& place, Formula* first);
  // The slot of first's key holds first from now on.
  void replace(const Place& place, Formula* first) { slots_[place.slot].set_first(first); }
  void erase(const Place& place) noexcept;
  void clear() noexcept;

 private:
  // A key's hash and its newest formula. The pointer is kept as bytes so
  // that a slot takes no padding: 12 bytes on 64-bit targets, 8 on 32-bit
  // ones.
  class Slot {
   public:
    uint32_t hash = 0;
    Formula* first() const {
      Formula* formula;
      std::memcpy(&formula, first_, sizeof formula);
      return formula;
    }
    void set_first(Formula* formula) { std::memcpy(first_, &formula, sizeof formula); }

   private:
    unsigned char first_[sizeof(Formula*)] = {};
  };
  static_assert(sizeof(Slot) == sizeof(uint32_t) + sizeof(Formula*));

  std::size_t mask() const { return slots_.size() - 1; }
  // The free slot where a key of this hash, which the index lacks, would go.
  std::size_t free_slot(uint32_t key_hash) const;
  void set_control(std::size_t slot, uint8_t control);
  void grow(std::size_t capacity);

  // One byte per slot, then copies of the first bytes, so that the eight
  // bytes from any slot on can be read at once.
  std::vector<uint8_t> controls_;
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

#endif  // FORMULA_ENGINE_TABLE_FORMULA_HEAD_INDEX_H
