// The range registry and enumeration exports, called by name in the built
// library as the host calls them. The library's state lives as long as the
// process, so every test uses workbooks of its own.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "kstr_export.h"
#include "tests/support/tessary_library_test.h"

namespace {

using AddRange = int32_t(KSTR_CALL*)(const char*, const char*, const char*, int32_t);
using DeleteRange = int32_t(KSTR_CALL*)(const char*, const char*, const char*);
using DeleteRangesInWorkbook = int32_t(KSTR_CALL*)(const char*);
using ChangeSheetName = int32_t(KSTR_CALL*)(const char*, const char*, const char*);
using DeleteSheet = int32_t(KSTR_CALL*)(const char*, const char*);
using GetRange = int32_t(KSTR_CALL*)(const char*, int32_t, int32_t, char*);
using GetRangeinSheet = int32_t(KSTR_CALL*)(const char*, const char*, int32_t, int32_t, char*);

class RangeExports : public TessaryLibraryTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library->loaded()) << library->error();
    add_range = library->function<AddRange>("KSTR_add_range");
    delete_range = library->function<DeleteRange>("KSTR_delete_range");
    delete_ranges_in_workbook = library->function<DeleteRangesInWorkbook>("KSTR_delete_ranges_in_workbook");
    change_sheet_name = library->function<ChangeSheetName>("KSTR_change_sheet_name");
    delete_sheet = library->function<DeleteSheet>("KSTR_delete_sheet");
    get_range = library->function<GetRange>("KSTR_GetRange");
    get_range_in_sheet = library->function<GetRangeinSheet>("KSTR_GetRangeinSheet");
    ASSERT_TRUE(add_range && delete_range && delete_ranges_in_workbook && change_sheet_name && delete_sheet &&
                get_range && get_range_in_sheet);
    buffer.fill('#');
  }

  std::string text() const { return std::string(buffer.data(), strnlen(buffer.data(), buffer.size())); }

  AddRange add_range = nullptr;
  DeleteRange delete_range = nullptr;
  DeleteRangesInWorkbook delete_ranges_in_workbook = nullptr;
  ChangeSheetName change_sheet_name = nullptr;
  DeleteSheet delete_sheet = nullptr;
  GetRange get_range = nullptr;
  GetRangeinSheet get_range_in_sheet = nullptr;
  std::array<char, 1024> buffer;
};


TEST_F(RangeExports, KeepRenameEnumerateAndDelete) {
  EXPECT_EQ(delete_range("E2E-Book", "Sheet1", "A1"), 0);
  EXPECT_EQ(add_range("E2E-Book", "Sheet1", "A1", 1), 1);
  EXPECT_EQ(add_range("E2E-Book", "Sheet2", "B2", 2), 1);
  EXPECT_EQ(add_range("E2E-Book", "Sheet2", "C3", 0), 1);

  EXPECT_EQ(get_range("E2E-Book", 1, 1, buffer.data()), 10);
  EXPECT_EQ(text(), "Sheet2|C3,");
  EXPECT_EQ(get_range_in_sheet("", "SHEET1", 1, 1, buffer.data()), 11);
  EXPECT_EQ(text(), "Sheet1|A1,C");
  EXPECT_EQ(get_range("", 1, 1, buffer.data()), 0);

  EXPECT_EQ(change_sheet_name("E2E-Book", "sheet2", "Data"), 1);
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
  EXPECT_EQ(get_range("E2E-Other", 0, 0, nullptr), -1);
  EXPECT_EQ(get_range("", 0, 0, nullptr), -1);
  EXPECT_EQ(get_range_in_sheet("", "S", 0, 0, nullptr), -1);
  EXPECT_EQ(get_range("", 0, 0, buffer.data()), 2);
  EXPECT_EQ(text(), "A1");
}

}  // namespace
