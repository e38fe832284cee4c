// FormulaHeadIndex: the index of the formula table by scope and head (both
// with A-Z folded). Each key has one slot, which holds the newest formula of
// that key; the older ones follow it in their chain (formula_table.h). Open
// addressing with linear probing over an array of slots and their hashes, so
// that a lookup touches the formula only when the hash matches. A place found
// by find() stays valid for insert() until the index changes.
#ifndef FORMULA_ENGINE_TABLE_FORMULA_HEAD_INDEX_H
#define FORMULA_ENGINE_TABLE_FORMULA_HEAD_INDEX_H

#include <cstddef>
#include <cstdint>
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
  Formula* at(const Place& place) const { return place.found ? firsts_[place.slot] : nullptr; }

  // Puts first, the only formula of its key, at a place that find() gave
  // for that key after reserve_one_more().
  void insert(const Place& place, Formula* first);
  // The slot of first's key holds first from now on.
  void replace(const Place& place, Formula* first) { firsts_[place.slot] = first; }
  void erase(const Place& place) noexcept;
  void clear() noexcept;

 private:
  std::size_t mask() const { return firsts_.size() - 1; }
  void grow(std::size_t capacity);

  std::vector<Formula*> firsts_;
  std::vector<uint32_t> hashes_;  // 0: a free slot
  std::size_t used_ = 0;
};

#endif  // FORMULA_ENGINE_TABLE_FORMULA_HEAD_INDEX_H
