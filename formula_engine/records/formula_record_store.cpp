/*
 * Groups deep copies of host records by scope and answers lookups from positions noted while
 * appending. Those positions stay valid because records leave only together with their whole
 * group. The free function at the end applies the removal to the shared formula_record_list.
 */
#include "formula_engine/records/formula_record_store.h"

#include <algorithm>
#include <tuple>

#include "formula_engine/engine_state.h"

void FormulaRecordStore::append(const FormulaRecord& record) {
  // The copy is indexed by its own texts: a text that could not be copied
  // is absent there and compares as empty.
  FormulaRecord copy = copy_record(record);
  const std::string_view head = record_head(text_of(copy.definition));
  FoldedNameMap<ScopeRecords>::iterator group;
  bool new_group = false;
  FoldedNameMap<std::size_t>::iterator oldest;
  bool new_head = false;
  try {
    std::tie(group, new_group) = scopes_.try_emplace(std::string(text_of(copy.scope)));
    ScopeRecords& scope = group->second;
    std::tie(oldest, new_head) = scope.oldest_of_head.try_emplace(std::string(head), scope.records.size());
    // The stored record takes over the texts of copy here, and nothing later in the try block can
    // throw, so the handler never releases texts that the store owns. The view head stays readable
    // for the same reason.
    scope.records.emplace_back(copy);
  } catch (...) {
    // Erasing a new group drops its head index too. An empty group left behind would make
    // contains_scope answer true and find read the front of an empty deque.
    if (new_group) {
      scopes_.erase(group);
    } else if (new_head) {
      group->second.oldest_of_head.erase(oldest);
    }
    release_record(copy);
    throw;
  }
  ScopeRecords& scope = group->second;
  if (head == any_head && scope.oldest_any == none) scope.oldest_any = scope.records.size() - 1;
}

const FormulaRecord* FormulaRecordStore::find(const FormulaRecord& key) const {
  const auto group = scopes_.find(text_of(key.scope));
  if (group == scopes_.end()) return nullptr;
  const ScopeRecords& scope = group->second;
  const std::string_view head = record_head(text_of(key.definition));
  if (head == any_head) return &scope.records.front().record();
  std::size_t position = scope.oldest_any;
  // As none is the greatest size_t, min prefers any real position. With heads f, "**", g stored,
  // key g gives min(1, 2) = 1.
  if (const auto same_head = scope.oldest_of_head.find(head); same_head != scope.oldest_of_head.end())
    position = std::min(position, same_head->second);
  return position == none ? nullptr : &scope.records[position].record();
}

bool FormulaRecordStore::contains_scope(std::string_view scope) const { return scopes_.find(scope) != scopes_.end(); }

void FormulaRecordStore::remove_scope(std::string_view scope) noexcept {
  if (const auto group = scopes_.find(scope); group != scopes_.end()) scopes_.erase(group);
}

void remove_formula_records(std::string_view scope) noexcept { formula_record_list.remove_scope(scope); }
