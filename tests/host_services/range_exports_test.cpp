// The range registry and enumeration exports, called by name in the built
// library as the host calls them. The library's state lives as long as the
// process, so every test uses workbooks of its own.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "tests/support/tessary_library_test.h"

namespace {

// Fixture that holds the looked-up exports and the buffer they write their answers to.
class RangeExports : public TessaryLibraryTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library->loaded()) << library->error();
    // A null pointer would crash at its first call; a fatal failure in SetUp keeps the test body
    // from running.
    ASSERT_TRUE(add_range && delete_range && delete_ranges_in_workbook && change_sheet_name && delete_sheet &&
                get_range && get_range_in_sheet);
    // Leaves no NUL behind, so the end of a text read back later was written by the export.
    buffer.fill('#');
  }

  std::string text() const { return std::string(buffer.data(), strnlen(buffer.data(), buffer.size())); }

  decltype(&KSTR_add_range) add_range = TESSARY_EXPORT(KSTR_add_range);
  decltype(&KSTR_delete_range) delete_range = TESSARY_EXPORT(KSTR_delete_range);
  decltype(&KSTR_delete_ranges_in_workbook) delete_ranges_in_workbook = TESSARY_EXPORT(KSTR_delete_ranges_in_workbook);
  decltype(&KSTR_change_sheet_name) change_sheet_name = TESSARY_EXPORT(KSTR_change_sheet_name);
  decltype(&KSTR_delete_sheet) delete_sheet = TESSARY_EXPORT(KSTR_delete_sheet);
  decltype(&KSTR_GetRange) get_range = TESSARY_EXPORT(KSTR_GetRange);
  decltype(&KSTR_GetRangeinSheet) get_range_in_sheet = TESSARY_EXPORT(KSTR_GetRangeinSheet);
  std::array<char, 1024> buffer;
};

TEST_F(RangeExports, KeepRenameEnumerateAndDelete) {
  EXPECT_EQ(delete_range("E2E-Book", "Sheet1", "A1"), 0);
  EXPECT_EQ(add_range("E2E-Book", "Sheet1", "A1", 1), 1);
  EXPECT_EQ(add_range("E2E-Book", "Sheet2", "B2", 2), 1);
  EXPECT_EQ(add_range("E2E-Book", "Sheet2", "C3", 0), 1);

  // A workbook name starts an enumeration, newest item first. The first flag appends a comma and
  // the kind (nothing for 0, C for 1), the second puts the sheet and a bar in front: 6 + 1 + 2 + 1
  // = 10 characters.
  EXPECT_EQ(get_range("E2E-Book", 1, 1, buffer.data()), 10);
  EXPECT_EQ(text(), "Sheet2|C3,");
  // The empty name continues after C3. B2 is passed over because it is on Sheet2, and SHEET1
  // matches Sheet1 in any case.
  EXPECT_EQ(get_range_in_sheet("", "SHEET1", 1, 1, buffer.data()), 11);
  EXPECT_EQ(text(), "Sheet1|A1,C");
  EXPECT_EQ(get_range("", 1, 1, buffer.data()), 0);

  EXPECT_EQ(change_sheet_name("E2E-Book", "sheet2", "Data"), 1);
  // A1 was added on Sheet1 but goes although Data is passed: the sheet does not narrow the
  // deletion. The 0 after delete_sheet below relies on this, as A1 would otherwise be left.
  EXPECT_EQ(delete_range("E2E-Book", "Data", "A1"), 1);
  EXPECT_EQ(get_range("E2E-Book", 0, 1, buffer.data()), 7);
  EXPECT_EQ(text(), "Data|C3");
  EXPECT_EQ(get_range("", 0, 1, buffer.data()), 7);
  EXPECT_EQ(text(), "Data|B2");

  EXPECT_EQ(delete_sheet("E2E-Book", "data"), 1);
  EXPECT_EQ(get_range("E2E-Book", 0, 0, buffer.data()), 0);
  EXPECT_EQ(add_range("E2E-Book", "S", "D4", 0), 1);
  EXPECT_EQ(delete_ranges_in_workbook("E2E-Book"), 1);
  EXPECT_EQ(delete_ranges_in_workbook("E2E-book"), 0);
  EXPECT_EQ(get_range("E2E-Book", 0, 0, buffer.data()), 0);
}

TEST_F(RangeExports, NullTextsAreEmptyTexts) {
  EXPECT_EQ(add_range(nullptr, nullptr, "N1", 2), 1);
  EXPECT_EQ(add_range("", "", nullptr, 1), 1);
  EXPECT_EQ(change_sheet_name(nullptr, nullptr, "Named"), 1);
  EXPECT_EQ(add_range("E2E-Null", nullptr, nullptr, 1), 1);
  // The null sheet matches the item's empty sheet, and the empty sheet and range leave just the
  // bar, the comma and the kind.
  EXPECT_EQ(get_range_in_sheet("E2E-Null", nullptr, 1, 1, buffer.data()), 3);
  EXPECT_EQ(text(), "|,C");
  EXPECT_EQ(get_range(nullptr, 1, 1, buffer.data()), 0) << "a null name continues";
  EXPECT_EQ(delete_range(nullptr, "", "N1"), 1);
  EXPECT_EQ(delete_range(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(delete_sheet(nullptr, "named"), 1);
  EXPECT_EQ(delete_ranges_in_workbook(nullptr), 1);
}

TEST_F(RangeExports, NullBufferAnswersMinusOneAndChangesNothing) {
  EXPECT_EQ(add_range("E2E-Buffer", "S", "A1", 0), 1);
  EXPECT_EQ(add_range("E2E-Buffer", "S", "B2", 0), 1);
  EXPECT_EQ(add_range("E2E-Other", "S", "Z9", 0), 1);
  EXPECT_EQ(get_range("E2E-Buffer", 0, 0, buffer.data()), 2);
  // This call must neither start on E2E-Other nor move the running enumeration. B2 has been handed
  // out, so the continuing call below must give A1; Z9 or 0 would show a change.
  EXPECT_EQ(get_range("E2E-Other", 0, 0, nullptr), -1);
  EXPECT_EQ(get_range("", 0, 0, nullptr), -1);
  EXPECT_EQ(get_range_in_sheet("", "S", 0, 0, nullptr), -1);
  EXPECT_EQ(get_range("", 0, 0, buffer.data()), 2);
  EXPECT_EQ(text(), "A1");
}

}  // namespace
