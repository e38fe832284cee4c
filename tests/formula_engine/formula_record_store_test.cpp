/*
 * Checks the record store against a plain linear search. Random rounds append the same records to
 * the store and to a vector, then ask both for every scope and definition pair and compare the
 * answers. A second test removes a scope and brings it back. Results are compared by a mark in
 * each record's first block value, not by address.
 */
#include "formula_engine/records/formula_record_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "frame/name_compare.h"
#include "tests/formula_engine/host_record.h"

namespace {

// The store must answer every lookup as a search from the front of all
// records in loading order would.
const FormulaRecord* plain_find(const std::vector<std::unique_ptr<HostRecord>>& loaded, const FormulaRecord& key) {
  // The first match has to win because a `**` head equals any head of its scope: with f(x) then g
  // loaded, the key `**` yields f(x).
  for (const auto& record : loaded)
    if (record->record == key) return &record->record;
  return nullptr;
}

// Loaded records are told apart by their first block value.
int32_t mark_of(const FormulaRecord* record) { return record == nullptr ? -1 : record->block1.values[0]; }

TEST(FormulaRecordStore, AnswersEveryLookupAsTheSearchFromTheFront) {
  const char* const scopes[] = {"Book1", "BOOK1", "book2", "", nullptr, "B\xfc"};
  // Some of these share a head (f(x) and F (y), my f(x) and MY g), while " g" and " **" keep their
  // leading space and so differ from g and `**`.
  const char* const definitions[] = {"f(x)", "F (y)", "fx(x)", "**",    "** (a)", "my f(x)", "MY g",
                                     " g",   "g",     "",      nullptr, "(",      "\t(h",    " **"};
  std::mt19937 random(20261221);
  auto pick = [&](const auto& options) { return options[random() % std::size(options)]; };

  for (int round = 0; round < 20; ++round) {
    FormulaRecordStore store;
    std::vector<std::unique_ptr<HostRecord>> loaded;
    const int count = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      loaded.push_back(std::make_unique<HostRecord>(pick(scopes), pick(definitions)));
      // Set before append so that the stored record carries it. Marks start at 0, leaving -1 free
      // to mean no match.
      loaded.back()->record.block1.values[0] = i;
      store.append(loaded.back()->record);
    }
    for (const char* scope : scopes) {
      bool any = false;
      for (const auto& record : loaded) any = any || same_name(text_of(record->record.scope), scope ? scope : "");
      EXPECT_EQ(store.contains_scope(scope ? scope : ""), any);
      for (const char* definition : definitions) {
        HostRecord key(scope, definition);
        EXPECT_EQ(mark_of(store.find(key.record)), mark_of(plain_find(loaded, key.record)))
            << "round " << round << " key " << bytes_of(key.record.scope) << " / " << bytes_of(key.record.definition);
      }
    }
  }
}

TEST(FormulaRecordStore, RemovingAScopeLeavesTheOtherScopes) {
  FormulaRecordStore store;
  HostRecord first("Book1", "f(x)");
  HostRecord second("book1", "g");
  HostRecord other("Book2", "f(x)");
  for (HostRecord* record : {&first, &second, &other}) store.append(record->record);

  store.remove_scope("BOOK1");
  EXPECT_FALSE(store.contains_scope("Book1"));
  EXPECT_EQ(store.find(first.record), nullptr);
  EXPECT_EQ(store.find(second.record), nullptr);
  EXPECT_TRUE(store.contains_scope("Book2"));
  ASSERT_NE(store.find(other.record), nullptr);
  store.remove_scope("Book3");  // nothing of it: nothing happens
  EXPECT_TRUE(store.contains_scope("Book2"));

  store.append(second.record);  // a removed scope can come back
  HostRecord any("BOOK1", "**");
  // Only g came back. Had f(x) survived the removal, it would be found first, being older.
  ASSERT_NE(store.find(any.record), nullptr);
  EXPECT_EQ(bytes_of(store.find(any.record)->definition), "g");
}

}  // namespace
