/*
 * Checks the range registry directly, on registry objects that each test makes for itself, so no
 * state passes between tests. A table of cases fills Book1, runs one operation on it and compares
 * both the answer and the items left, newest first. The remaining tests cover the empty workbook
 * name and enumerations: they take a snapshot with StartEnumeration, change or destroy the
 * registry, and then walk the snapshot to see that it still holds the items of its start.
 */
#include "host_services/range_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The items of a workbook, newest first, as "sheet|range:kind".
std::vector<std::string> items_of(const RangeRegistry& registry, std::string_view workbook) {
  // The result of find is used unchecked, so the workbook must have been added to the registry
  // before. One whose items have all been deleted still counts and gives an empty list.
  std::vector<std::string> texts;
  for (const RangeEntry& entry : registry.find(workbook)->Entries())
    texts.push_back(entry.item.sheet + "|" + entry.item.range + ":" + std::to_string(entry.item.kind));
  return texts;
}

// One row of the table: the items to start from, the operation, and what it must answer and leave
// behind. At least one starting item is needed, because adding it is what registers Book1 for
// items_of.
struct RegistryCase {
  const char* name;
  std::vector<SheetRange> book1_items;  // added to Book1 in this order
  // Receives the registry with Book1 already filled; it may make several calls and returns the one
  // number to be compared.
  std::function<int32_t(RangeRegistry&)> operation;
  int32_t result;
  std::vector<std::string> book1_after;  // newest first
};

// Names the case in test output (the default would dump its bytes).
void PrintTo(const RegistryCase& c, std::ostream* out) { *out << c.name; }

class RegistryCases : public testing::TestWithParam<RegistryCase> {};

// Checks the items even where the operation answers 0, so a refused call that still changed Book1
// would be noticed.
TEST_P(RegistryCases, ResultAndItemsLeft) {
  const RegistryCase& c = GetParam();
  RangeRegistry registry;
  // Adding in list order makes the last item of the list the first one in book1_after.
  for (const SheetRange& item : c.book1_items) registry.add_range("Book1", item.sheet, item.range, item.kind);
  EXPECT_EQ(c.operation(registry), c.result);
  EXPECT_EQ(items_of(registry, "Book1"), c.book1_after);
}

// X is on both sheets and Y on Sheet2 alone. Deleting sheet1 therefore also takes Sheet2's X,
// since the range texts of the deleted sheet go wherever they occur, and only Sheet2|Y:0 stays.
const std::vector<SheetRange> two_sheets = {{"Sheet1", "X", 1}, {"Sheet2", "X", 2}, {"Sheet2", "Y", 0}};

// Sheet names match in any case, while workbook names and range texts must match exactly: deleting
// A1:B2 takes it from Sheet1 and Sheet2 but leaves a1:b2. An answer of 1 means that the workbook
// is registered, not that an item was found. The case name becomes part of the test name, so it
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Operations, RegistryCases,
    testing::Values(RegistryCase{"AddingTheSameRangeTwiceKeepsBothNewestFirst",
                                 {{"Sheet1", "A1", 1}},
                                 [](RangeRegistry& r) { return r.add_range("Book1", "Sheet1", "A1", 1); },
                                 1,
                                 {"Sheet1|A1:1", "Sheet1|A1:1"}},
                    RegistryCase{"DeleteRangeRemovesEveryItemOfTheTextWhateverTheSheet",
                                 {{"Sheet1", "A1:B2", 1}, {"Sheet3", "a1:b2", 1}, {"Sheet2", "A1:B2", 2}},
                                 [](RangeRegistry& r) { return r.delete_range("Book1", "A1:B2"); },
                                 1,
                                 {"Sheet3|a1:b2:1"}},
                    RegistryCase{"DeleteRangeOfAnUnknownTextStillAnswersOne",
                                 {{"Sheet1", "A1", 1}},
                                 [](RangeRegistry& r) { return r.delete_range("Book1", "Z9"); },
                                 1,
                                 {"Sheet1|A1:1"}},
                    RegistryCase{"WorkbookNamesAreCaseSensitive",
                                 {{"Sheet1", "A1", 1}},
                                 [](RangeRegistry& r) { return r.delete_range("BOOK1", "A1"); },
                                 0,
                                 {"Sheet1|A1:1"}},
                    RegistryCase{"DeleteSheetTakesRangeTextsOfOtherSheetsWithIt",
                                 two_sheets,
                                 [](RangeRegistry& r) { return r.delete_sheet("Book1", "sheet1"); },
                                 1,
                                 {"Sheet2|Y:0"}},
                    RegistryCase{"DeleteSheetThatNoItemHas",
                                 two_sheets,
                                 [](RangeRegistry& r) { return r.delete_sheet("Book1", "Sheet9"); },
                                 1,
                                 {"Sheet2|Y:0", "Sheet2|X:2", "Sheet1|X:1"}},
                    RegistryCase{"RenameMatchesCaseInsensitivelyAndStoresTheNewNameAsPassed",
                                 two_sheets,
                                 [](RangeRegistry& r) { return r.change_sheet_name("Book1", "SHEET2", "nEw"); },
                                 1,
                                 {"nEw|Y:0", "nEw|X:2", "Sheet1|X:1"}},
                    RegistryCase{"RenameToADifferentSpellingOfTheSameSheet",
                                 two_sheets,
                                 [](RangeRegistry& r) { return r.change_sheet_name("Book1", "sheet2", "SHEET2"); },
                                 1,
                                 {"SHEET2|Y:0", "SHEET2|X:2", "Sheet1|X:1"}},
                    RegistryCase{"RenameIntoAnExistingSheetThenDeleteItMerged",
                                 {{"Sheet1", "X", 1}, {"Sheet2", "Y", 2}, {"Sheet3", "Z", 0}},
                                 [](RangeRegistry& r) {
                                   // Book1 now holds sheet2|X and Sheet2|Y, two spellings that
                                   // count as one sheet.
                                   r.change_sheet_name("Book1", "Sheet1", "sheet2");
                                   // Takes X and Y together; Z has a range text of its own and so
                                   // is not drawn in.
                                   return r.delete_sheet("Book1", "SHEET2");
                                 },
                                 1,
                                 {"Sheet3|Z:0"}},
                    RegistryCase{"RenameOfUnknownWorkbook",
                                 two_sheets,
                                 [](RangeRegistry& r) { return r.change_sheet_name("Book2", "Sheet1", "S"); },
                                 0,
                                 {"Sheet2|Y:0", "Sheet2|X:2", "Sheet1|X:1"}},
                    RegistryCase{"DeleteRangesInWorkbookKeepsTheWorkbookRegistered",
                                 two_sheets,
                                 [](RangeRegistry& r) {
                                   // Packs two answers into one number, 1 * 10 + 1 = 11. The ones
                                   // digit comes from delete_range, which answers 0 for a workbook
                                   // that is not registered.
                                   return r.delete_ranges_in_workbook("Book1") * 10 + r.delete_range("Book1", "X");
                                 },
                                 11,
                                 {}},
                    RegistryCase{"AnotherWorkbookIsUntouched",
                                 {{"Sheet1", "A1", 1}},
                                 [](RangeRegistry& r) {
                                   // The same sheet and range as in Book1, under a name that
                                   // differs only in case: if workbook names were matched loosely,
                                   // the deletion below would empty Book1 too.
                                   r.add_range("BOOK1", "Sheet1", "A1", 1);
                                   return r.delete_sheet("BOOK1", "Sheet1");
                                 },
                                 1,
                                 {"Sheet1|A1:1"}},
                    RegistryCase{"EmptyTextsAreOrdinary",
                                 {{"", "", 5}, {"Sheet1", "", 1}},
                                 [](RangeRegistry& r) { return r.delete_sheet("Book1", ""); },
                                 1,
                                 {}}),
    [](const testing::TestParamInfo<RegistryCase>& info) { return std::string(info.param.name); });

TEST(RangeRegistry, EmptyWorkbookNameIsAnOrdinaryName) {
  RangeRegistry registry;
  // Nothing has been added under the empty name yet, so it is as unknown as any other; the same
  // call answers 1 after the add.
  EXPECT_EQ(registry.delete_range("", "A1"), 0);
  EXPECT_EQ(registry.add_range("", "Sheet1", "A1", 1), 1);
  EXPECT_EQ(registry.delete_range("", "A1"), 1);
  // Deleting the last item leaves the workbook registered with no items, so find still gives an
  // object to ask for its size.
  EXPECT_EQ(registry.find("")->size(), 0u);
}

// The items of an enumeration from where it stands, as "sheet|range:kind".
std::vector<std::string> rest_of(RangeSnapshot& enumeration) {
  // Uses the enumeration up: it is left standing at its end, and a second call would return
  // nothing.
  std::vector<std::string> texts;
  // next only looks at the current item and gives null at the end; advance is what moves on, so
  // leaving it out would repeat the same item forever.
  for (; const SheetRange* item = enumeration.next(); enumeration.advance())
    texts.push_back(item->sheet + "|" + item->range + ":" + std::to_string(item->kind));
  return texts;
}

TEST(RangeRegistry, EnumerationKeepsTheItemsAsTheyWereAtItsStart) {
  RangeRegistry registry;
  registry.add_range("Book1", "Sheet1", "A1", 1);
  registry.add_range("Book1", "Sheet2", "B2", 2);
  registry.add_range("Book1", "Sheet1", "C3", 3);
  const std::shared_ptr<RangeSnapshot> enumeration = registry.find("Book1")->StartEnumeration();
  // Steps past C3, the newest item, so that the changes below hit an enumeration that is already
  // under way.
  enumeration->advance();
  registry.change_sheet_name("Book1", "Sheet2", "Renamed");
  registry.delete_range("Book1", "C3");
  // Removes the item that was on Sheet2 at the start. The snapshot must still give it, under its
  // old sheet name.
  registry.delete_sheet("Book1", "renamed");
  registry.add_range("Book1", "Sheet1", "D4", 4);
  // The walk goes on from B2 to A1; D4, added after the start, does not appear.
  EXPECT_EQ(rest_of(*enumeration), (std::vector<std::string>{"Sheet2|B2:2", "Sheet1|A1:1"}));
  EXPECT_EQ(items_of(registry, "Book1"), (std::vector<std::string>{"Sheet1|D4:4", "Sheet1|A1:1"}));
}

TEST(RangeRegistry, EnumerationOutlivesTheItemsAndTheWorkbook) {
  RangeRegistry registry;
  registry.add_range("Book1", "Sheet1", "A1", 1);
  registry.add_range("Book1", "Sheet1", "B2", 2);
  // Taken with B2 and A1 in the workbook; the emptying and the new C3 that follow must not reach
  // it.
  const std::shared_ptr<RangeSnapshot> emptied = registry.find("Book1")->StartEnumeration();
  registry.delete_ranges_in_workbook("Book1");
  registry.add_range("Book1", "Sheet1", "C3", 3);
  EXPECT_EQ(rest_of(*emptied), (std::vector<std::string>{"Sheet1|B2:2", "Sheet1|A1:1"}));

  // Two enumerations of the same state, each with its own position: walking earlier to its end
  // must leave later at its first item.
  const std::shared_ptr<RangeSnapshot> earlier = registry.find("Book1")->StartEnumeration();
  const std::shared_ptr<RangeSnapshot> later = registry.find("Book1")->StartEnumeration();
  registry.delete_range("Book1", "C3");
  EXPECT_EQ(rest_of(*earlier), std::vector<std::string>{"Sheet1|C3:3"}) << "a second start keeps the first apart";
  registry.add_range("Book1", "Sheet1", "D4", 4);
  std::shared_ptr<RangeSnapshot> gone;
  {
    // The registry is destroyed at the end of this block, so only the shared pointer held outside
    // keeps the snapshot alive.
    RangeRegistry short_lived;
    short_lived.add_range("Book2", "Sheet1", "E5", 5);
    gone = short_lived.find("Book2")->StartEnumeration();
  }
  EXPECT_EQ(rest_of(*gone), std::vector<std::string>{"Sheet1|E5:5"});
  // Still gives C3 after its deletion, after the add of D4 and after the full walk of the other
  // snapshot.
  EXPECT_EQ(rest_of(*later), std::vector<std::string>{"Sheet1|C3:3"});
}

}  // namespace
