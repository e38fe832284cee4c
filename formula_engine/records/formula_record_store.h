// FormulaRecordStore: the store of host formula records (formula_record_list,
// engine_state.h), oldest first.
//
// A stored record goes to the back, and every lookup answers the oldest
// stored record that equals the key (operator== of formula_record.h), as a
// search from the front would. The records are grouped by scope (A-Z
// folded); each group keeps its records oldest first, with the position of
// the oldest record of each head and of the oldest record whose head is
// "**". So a lookup and the test for a scope take the same time however many
// records are stored, and a scope's records leave in one pass over them.
#ifndef FORMULA_ENGINE_RECORDS_FORMULA_RECORD_STORE_H
#define FORMULA_ENGINE_RECORDS_FORMULA_RECORD_STORE_H

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "formula_engine/records/formula_record.h"
#include "frame/name_compare.h"

class FormulaRecordStore {
 public:
  FormulaRecordStore() = default;
  FormulaRecordStore(const FormulaRecordStore&) = delete;
  FormulaRecordStore& operator=(const FormulaRecordStore&) = delete;

  // Appends a deep copy of record. When the store cannot grow
  // (std::bad_alloc) it is unchanged.
  void append(const FormulaRecord& record);
  // The oldest stored record that equals key, or null.
  const FormulaRecord* find(const FormulaRecord& key) const;
  // Whether some stored record has this scope, ignoring letter case.
  bool contains_scope(std::string_view scope) const;
  // Removes and releases every record of the scope.
  void remove_scope(std::string_view scope) noexcept;

 private:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);

  // The records of one scope, oldest first, never none; records only ever
  // join at the back, so a position, once taken, keeps its record.
  struct ScopeRecords {
    std::deque<StoredFormulaRecord> records;
    FoldedNameMap<std::size_t> oldest_of_head;
    std::size_t oldest_any = none;
  };

  FoldedNameMap<ScopeRecords> scopes_;
};

// Removes every stored record of the scope (the record part of
// KSTR_RemoveFormulae).
void remove_formula_records(std::string_view scope) noexcept;

#endif  // FORMULA_ENGINE_RECORDS_FORMULA_RECORD_STORE_H
