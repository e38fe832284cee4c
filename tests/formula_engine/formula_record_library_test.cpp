// The formula record exports through the loaded library, as the host calls
// them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "tessary.h"
#include "tests/formula_engine/automation_heap_spy.h"
#include "tests/formula_engine/host_record.h"
#include "tests/support/dynamic_library.h"
#include "tests/support/tessary_library_test.h"

namespace {

// The record exports of one loaded copy of the library.
struct RecordLibrary {
  explicit RecordLibrary(const DynamicLibrary& library)
      : load(TESSARY_EXPORT_OF(library, KSTR_LoadFormula)),
        retreive(TESSARY_EXPORT_OF(library, KSTR_RetreiveFormula)),
        exists(TESSARY_EXPORT_OF(library, KSTR_IsFormulaExists)),
        remove(TESSARY_EXPORT_OF(library, KSTR_RemoveFormulae)),
        add_formula(TESSARY_EXPORT_OF(library, KSTR_AddFormula)),
        split_string(TESSARY_EXPORT_OF(library, KSTR_split_string)) {}
  bool complete() const { return load && retreive && exists && remove && add_formula && split_string; }

  decltype(&KSTR_LoadFormula) load;
  decltype(&KSTR_RetreiveFormula) retreive;
  decltype(&KSTR_IsFormulaExists) exists;
  decltype(&KSTR_RemoveFormulae) remove;
  decltype(&KSTR_AddFormula) add_formula;
  decltype(&KSTR_split_string) split_string;
};

// Every case removes the scopes it loaded, so the cases share the suite's
// copy of the library.
class RecordLibraryTest : public TessaryLibraryTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library->loaded()) << library->error();
    ASSERT_TRUE(exports_.complete());
  }

  // Loads a record whose other fields derive from seed; answers the result.
  int32_t load(const char* scope, const char* definition, const char* body, int32_t seed) {
    HostRecord record(scope, definition, body);
    record.fill_rest(seed);
    return exports_.load(&record.record);
  }
  // What retrieving (scope, definition) from a record loaded with body and
  // seed gives.
  static std::string filled(const char* scope, const char* definition, const char* body, int32_t seed) {
    HostRecord record(scope, definition, body);
    record.fill_rest(seed);
    return record.dump();
  }
  // The record that retrieving (scope, definition) fills, or "0".
  std::string retreive(const char* scope, const char* definition) {
    HostRecord record(scope, definition);
    return exports_.retreive(&record.record) == 1 ? record.dump() : "0";
  }

  RecordLibrary exports_{*library};
};

TEST_F(RecordLibraryTest, LoadedRecordsComeBackOldestFirstUntilTheirScopeIsRemoved) {
  ASSERT_EQ(load("Book1", "f(x)", "x+1", 1), 0);
  ASSERT_EQ(load("book1", "F(y)", "y+2", 2), 0);  // the same key again: stored too
  ASSERT_EQ(load("Book1", "g(x", "(x", 3), 1);    // a body that does not parse: stored still
  ASSERT_EQ(load("Book2", "**", "", 4), 0);
  ASSERT_EQ(load(nullptr, "h", "1", 5), -1);  // no scope to register under: stored still

  EXPECT_EQ(retreive("BOOK1", "f (z)"), filled("BOOK1", "f (z)", "x+1", 1));
  EXPECT_EQ(retreive("Book1", "**"), filled("Book1", "**", "x+1", 1));
  EXPECT_EQ(retreive("Book1", "g"), filled("Book1", "g", "(x", 3));
  EXPECT_EQ(retreive("Book1", "fx(x)"), "0");
  EXPECT_EQ(retreive("Book2", "anything(a)"), filled("Book2", "anything(a)", "", 4));
  EXPECT_EQ(retreive("", "h"), filled("", "h", "1", 5));
  EXPECT_EQ(exports_.exists("BOOK1"), 1);
  EXPECT_EQ(exports_.exists(nullptr), 0);

  ASSERT_EQ(exports_.add_formula("Book3", "k(x)", "x"), 0);
  EXPECT_EQ(exports_.exists("Book3"), 0);  // registered, but no record of it

  EXPECT_EQ(exports_.remove("book1"), 1);
  EXPECT_EQ(exports_.exists("Book1"), 0);
  EXPECT_EQ(retreive("Book1", "**"), "0");
  EXPECT_EQ(exports_.add_formula("Book1", "f(x)", "(x"), 1);  // f is no longer registered
  EXPECT_EQ(exports_.exists("Book2"), 1);
  EXPECT_EQ(exports_.remove(nullptr), -1);

  for (const char* scope : {"Book2", "Book3", ""}) EXPECT_EQ(exports_.remove(scope), 1);
  EXPECT_EQ(exports_.exists("Book2"), 0);
  EXPECT_EQ(exports_.exists(""), 0);
}

TEST_F(RecordLibraryTest, NullRecordsFail) {
  EXPECT_EQ(exports_.load(nullptr), -1);
  EXPECT_EQ(exports_.retreive(nullptr), -1);
}

TEST_F(RecordLibraryTest, TheStringTokenizerContinuesInItsOwnTextAcrossRecordCalls) {
  ASSERT_EQ(load("Book1", "f g(x)", "x", 1), 0);
  char text[] = "one two(three";
  char token[TESSARY_BUFFER_SIZE];
  ASSERT_EQ(exports_.split_string(text, " (", token), 3);
  EXPECT_EQ(retreive("Book1", "f (y)"), filled("Book1", "f (y)", "x", 1));
  ASSERT_EQ(exports_.split_string(nullptr, " (", token), 3);
  EXPECT_STREQ(token, "two");
  EXPECT_EQ(exports_.remove("Book1"), 1);
  ASSERT_EQ(exports_.split_string(nullptr, " (", token), 5);
  EXPECT_STREQ(token, "three");
}

#if defined(_WIN32)

// Under the real OLE Automation: every text that the library copies is a
// block of its own; it releases exactly the host's texts that it must
// (those of a record it fills) and its own copies when their scope goes or
// the library is unloaded, and nothing that it hands over.
TEST(RecordOwnership, TheLibraryReleasesWhatItOwnsOnceAndNothingItHandsOver) {
  AutomationHeapSpy spy;
  ASSERT_TRUE(spy.registered());
  // A copy of the library of its own, since the test unloads it.
  std::optional<DynamicLibrary> library(std::in_place, TESSARY_PATH);
  ASSERT_TRUE(library->loaded()) << library->error();
  RecordLibrary exports(*library);
  ASSERT_TRUE(exports.complete());
  const AutomationHeapSpy::Blocks start = spy.live();

  HostRecord source("Spy1", "f(x)", "x+1");
  source.fill_rest(5);
  const AutomationHeapSpy::Blocks source_texts = blocks_added(start, spy.live());
  ASSERT_EQ(source_texts.size(), 9u);

  // Loading copies all nine texts and releases none of the host's.
  std::size_t releases = spy.releases();
  AutomationHeapSpy::Blocks before = spy.live();
  ASSERT_EQ(exports.load(&source.record), 0);
  const AutomationHeapSpy::Blocks stored_texts = blocks_added(before, spy.live());
  EXPECT_EQ(stored_texts.size(), 9u);
  EXPECT_EQ(spy.releases(), releases);

  // Filling a record releases the nine texts it held and hands over nine new
  // ones; the store keeps its own, and nothing else stays allocated.
  before = spy.live();
  HostRecord target("spy1", "F", "the host's body");
  target.fill_rest(8);
  const AutomationHeapSpy::Blocks old_target_texts = blocks_added(before, spy.live());
  ASSERT_EQ(old_target_texts.size(), 9u);
  before = spy.live();
  ASSERT_EQ(exports.retreive(&target.record), 1);
  EXPECT_TRUE(still_live(old_target_texts, spy.live()).empty());
  EXPECT_EQ(still_live(stored_texts, spy.live()), stored_texts);
  const AutomationHeapSpy::Blocks handed_over = blocks_added(before, spy.live());
  EXPECT_EQ(handed_over.size(), 9u);

  // The host releases what it was handed: each release is the first.
  releases = spy.releases();
  target.release();
  EXPECT_EQ(spy.releases(), releases + 9);
  EXPECT_TRUE(still_live(handed_over, spy.live()).empty());
  source.release();
  EXPECT_TRUE(still_live(source_texts, spy.live()).empty());

  // Removing the scope releases the store's copies.
  EXPECT_EQ(exports.remove("Spy1"), 1);
  EXPECT_TRUE(still_live(stored_texts, spy.live()).empty());
  EXPECT_EQ(spy.live(), start);

  // Unloading the library releases the copies it still holds.
  HostRecord kept("Spy2", "g", "2");
  kept.fill_rest(1);
  before = spy.live();
  ASSERT_EQ(exports.load(&kept.record), 0);
  EXPECT_EQ(blocks_added(before, spy.live()).size(), 9u);
  library.reset();
  EXPECT_EQ(spy.live(), before);
  EXPECT_EQ(spy.unmatched_releases(), 0u);
}

#endif

}  // namespace
