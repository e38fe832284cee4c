/*
 * Keeps copies of formula records grouped by scope, each group in order of arrival. Beside its
 * records, a group holds the position of the oldest record for each head and of the oldest
 * wildcard record, so find() gets the first match from these positions instead of scanning the
 * group.
 */
#include "formula_engine/formula_record_store.h"

#include <algorithm>
#include <tuple>

#include "formula_engine/engine_state.h"
#include "formula_engine/name_compare.h"

// Names that same_name calls equal must hash alike, or lookups would miss them.
std::size_t FormulaRecordStore::FoldedHash::operator()(std::string_view text) const noexcept {
  return finish_name_hash(continue_name_hash(name_hash_seed, text));
}

bool FormulaRecordStore::FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return same_name(a, b);
}

void FormulaRecordStore::append(const FormulaRecord& record) {
  // The copy is indexed by its own texts: a text that could not be copied
  // is absent there and compares as empty.
  FormulaRecord copy = copy_record(record);
  const std::string_view scope_text = text_of(copy.scope);
  const std::string_view head = record_head(text_of(copy.definition));
  ScopeRecords* scope = nullptr;
  FoldedMap<std::size_t>::iterator oldest;
  bool inserted = false;
  try {
    scope = &scopes_.try_emplace(std::string(scope_text)).first->second;
    // A known head keeps its position: after SUM, AVG, SUM the map holds 0 and 1, and the third
    // record changes nothing.
    std::tie(oldest, inserted) = scope->oldest_of_head.try_emplace(std::string(head), scope->records.size());
    scope->records.emplace_back(copy);
  } catch (...) {
    // Left in place, the new head would point past the last record. The scope itself may stay
    // without records, which find() and contains_scope() check for.
    if (inserted) scope->oldest_of_head.erase(oldest);
    release_record(copy);
    throw;
  }
  if (head == any_head && scope->oldest_any == none) scope->oldest_any = scope->records.size() - 1;
}

const FormulaRecord* FormulaRecordStore::find(const FormulaRecord& key) const {
  const auto scope = scopes_.find(text_of(key.scope));
  if (scope == scopes_.end() || scope->second.records.empty()) return nullptr;
  const ScopeRecords& records = scope->second;
  const std::string_view head = record_head(text_of(key.definition));
  if (head == any_head) return &records.records.front().record();
  // none must exceed every position for min to work: a wildcard at 3 and the same head at 1 give
  // 1.
  std::size_t position = records.oldest_any;
  if (const auto same_head = records.oldest_of_head.find(head); same_head != records.oldest_of_head.end())
    position = std::min(position, same_head->second);
  return position == none ? nullptr : &records.records[position].record();
}

bool FormulaRecordStore::contains_scope(std::string_view scope) const {
  const auto records = scopes_.find(scope);
  return records != scopes_.end() && !records->second.records.empty();
}

void FormulaRecordStore::remove_scope(std::string_view scope) noexcept {
  if (const auto records = scopes_.find(scope); records != scopes_.end()) scopes_.erase(records);
}

void remove_formula_records(std::string_view scope) noexcept { formula_record_list.remove_scope(scope); }
