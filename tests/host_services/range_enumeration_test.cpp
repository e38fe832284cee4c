/*
 * Runs small scripts of registry changes and enumeration calls, and checks the result and the
 * buffer after each call. The helper functions build the steps, a script is a named list of them,
 * and one parameterised test plays each script against a fresh registry and cursor. Registry,
 * cursor and buffer last for the whole script, so a step depends on those before it: an empty
 * workbook name continues the last start, and a call that delivers nothing must show the text of
 * an earlier one. A separate test checks the text of a single item under the flags.
 */
#include "host_services/range_enumeration.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

enum class Call { Change, Get, InSheet };

// One step of an enumeration script: a change of the registry, or a call of
// get_range or get_range_in_sheet with its result and the buffer's text after it.
struct Step {
  Call call;
  // Set only for Change steps; the other two kinds leave it empty, and calling it there would
  // throw.
  std::function<void(RangeRegistry&)> change;
  std::string workbook;
  std::string sheet;
  int32_t kind_flag = 0;
  int32_t sheet_flag = 0;
  int32_t result = 0;
  std::string buffer;
};

// The buffer's text before the first delivery: 1023 marks, which with the NUL fill all 1024 bytes.
const std::string untouched(1023, '#');
// The longest text that fits the buffer, and only when neither flag adds anything to it.
const std::string text_1023(1023, 'r');

Step change(std::function<void(RangeRegistry&)> change) {
  return {Call::Change, std::move(change), "", "", 0, 0, 0, ""};
}
Step add(std::string workbook, std::string sheet, std::string range, int32_t kind = 0) {
  // Captures copies of the arguments, because the step runs long after this function has returned.
  return change([=](RangeRegistry& r) { r.add_range(workbook, sheet, range, kind); });
}
Step get(std::string workbook, int32_t kind_flag, int32_t sheet_flag, int32_t result, std::string buffer) {
  return {Call::Get, {}, std::move(workbook), "", kind_flag, sheet_flag, result, std::move(buffer)};
}
// The expected text is what the buffer holds after the call, which on a result of 0 can be an item
// of another sheet that the search passed over.
Step in_sheet(std::string workbook, std::string sheet, int32_t kind_flag, int32_t sheet_flag, int32_t result,
              std::string buffer) {
  return {Call::InSheet, {}, std::move(workbook), std::move(sheet), kind_flag, sheet_flag, result, std::move(buffer)};
}

struct Script {
  const char* name;
  std::vector<Step> steps;
};

// Names the case in test output (the default would dump its bytes).
void PrintTo(const Script& c, std::ostream* out) { *out << c.name; }

class EnumerationScripts : public testing::TestWithParam<Script> {};

TEST_P(EnumerationScripts, ResultsAndBufferAfterEachCall) {
  RangeRegistry registry;
  RangeCursor cursor;
  std::array<char, 1024> buffer;
  buffer.fill('#');
  // Ends the marks with a NUL, so that the buffer can be read as a string before any call has
  // written to it.
  buffer.back() = '\0';
  int step_number = 0;
  for (const Step& step : GetParam().steps) {
    // Changes are counted as well, so the number in a failure message is the step's place in the
    // script, starting from 1.
    ++step_number;
    if (step.call == Call::Change) {
      step.change(registry);
      continue;
    }
    // Both calls share one cursor, so a script can start with one of them and continue with the
    // other.
    const int32_t result = step.call == Call::Get ? get_range(registry, cursor, step.workbook, step.kind_flag,
                                                              step.sheet_flag, buffer.data())
                                                  : get_range_in_sheet(registry, cursor, step.workbook, step.sheet,
                                                                       step.kind_flag, step.sheet_flag, buffer.data());
    EXPECT_EQ(result, step.result) << "step " << step_number;
    // Compared after failed calls too, which shows that a refusal or the end of the list leaves
    // the earlier text alone.
    EXPECT_EQ(std::string(buffer.data()), step.buffer) << "step " << step_number;
  }
}

// Results are text lengths: "Sheet2|B2,R" is 6 + 1 + 2 + 2 = 11. In the script of too long texts,
// "S|" or ",C" brings 1023 characters to 1025, which gives -2; the position stays, so the call
// without flags then delivers the same item with 1023. Sheet "a|b" is found as "a" and not by its
// full name, because the comparison stops at the first bar. An empty text gives 0 but is used up,
// so the next call delivers "A1".
INSTANTIATE_TEST_SUITE_P(
    Calls, EnumerationScripts,
    testing::Values(
        Script{"NewestFirstWithBothFlagsThenNeither",
               {add("Book1", "Sheet1", "A1", 1), add("Book1", "Sheet2", "B2", 2), get("Book1", 1, 1, 11, "Sheet2|B2,R"),
                get("", 1, 1, 11, "Sheet1|A1,C"), get("", 1, 1, 0, "Sheet1|A1,C"), get("", 0, 0, 0, "Sheet1|A1,C"),
                get("Book1", 0, 0, 2, "B2"), get("", 0, 0, 2, "A1")}},
        Script{"EveryNonEmptyNameStartsAgain",
               {add("Book1", "Sheet1", "A1"), add("Book1", "Sheet1", "B2"), get("Book1", 0, 0, 2, "B2"),
                get("Book1", 0, 0, 2, "B2")}},
        Script{"OtherKindsGetABareComma",
               {add("Book1", "S", "X", 0), add("Book1", "S", "Y", 3), add("Book1", "S", "Z", -1),
                get("Book1", 1, 0, 2, "Z,"), get("", 1, 0, 2, "Y,"), get("", 1, 0, 2, "X,")}},
        Script{"TooLongTextsAreRefusedAndThePositionStays",
               {add("Book1", "S", "A1"), add("Book1", "S", text_1023, 1), get("Book1", 0, 1, -2, untouched),
                get("", 0, 1, -2, untouched), get("", 1, 0, -2, untouched), get("", 0, 0, 1023, text_1023),
                get("", 0, 0, 2, "A1"), add("Book2", "S", text_1023 + "x"), get("Book2", 0, 0, -2, "A1")}},
        Script{"UnknownWorkbookLeavesTheEnumerationUnderWay",
               {add("Book1", "S", "A1"), add("Book1", "S", "B2"), get("Nope", 0, 0, 0, untouched),
                get("Book1", 0, 0, 2, "B2"), get("BOOK1", 0, 0, 0, "B2"), get("", 0, 0, 2, "A1")}},
        Script{"StartOnAWorkbookWithoutItemsDropsTheEarlierSnapshot",
               {add("Book1", "S", "A1"), add("Book1", "S", "B2"), add("Book2", "S", "X"),
                change([](RangeRegistry& r) { r.delete_ranges_in_workbook("Book2"); }), get("Book1", 0, 0, 2, "B2"),
                get("Book2", 0, 0, 0, "B2"), get("", 0, 0, 0, "B2")}},
        Script{"ChangesAfterTheStartAreSeenByTheNextStart",
               {add("Book1", "Sheet1", "A1"), add("Book1", "Sheet1", "B2"), get("Book1", 0, 1, 9, "Sheet1|B2"),
                add("Book1", "Sheet1", "C3"),
                change([](RangeRegistry& r) { r.change_sheet_name("Book1", "Sheet1", "New"); }),
                change([](RangeRegistry& r) { r.delete_range("Book1", "A1"); }), get("", 0, 1, 9, "Sheet1|A1"),
                get("", 0, 1, 0, "Sheet1|A1"), get("Book1", 0, 1, 6, "New|C3"), get("", 0, 1, 6, "New|B2"),
                get("", 0, 1, 0, "New|B2")}},
        Script{"AnEmptyTextIsDeliveredWithResultZero",
               {add("Book1", "S", "A1"), add("Book1", "S", ""), get("Book1", 0, 0, 0, ""), get("", 0, 0, 2, "A1")}},
        Script{"NothingToContinueBeforeTheFirstStart", {add("", "S", "A1"), get("", 0, 0, 0, untouched)}},
        Script{"InSheetIgnoresCaseAndConsumesItemsOfOtherSheets",
               {add("Book1", "Sheet1", "A1"), add("Book1", "Sheet2", "B2"), add("Book1", "SHEET1", "C3"),
                add("Book1", "Sheet2", "D4"), in_sheet("Book1", "sheet1", 0, 1, 9, "SHEET1|C3"),
                get("", 0, 1, 9, "Sheet2|B2"), in_sheet("", "sheet1", 0, 1, 9, "Sheet1|A1"),
                in_sheet("", "sheet1", 0, 1, 0, "Sheet1|A1"), in_sheet("Book1", "Sheet2", 0, 1, 9, "Sheet2|D4"),
                in_sheet("", "Sheet2", 0, 1, 9, "Sheet2|B2"), in_sheet("", "Sheet2", 0, 1, 0, "Sheet1|A1")}},
        Script{"InSheetReadsTheSheetBeforeTheFirstBar",
               {add("Book1", "a|b", "X"), in_sheet("Book1", "a|b", 0, 1, 0, "a|b|X"),
                in_sheet("Book1", "a", 1, 1, 6, "a|b|X,")}},
        Script{"InSheetWithoutTheSheetFlagComparesTheWholeText",
               {add("Book1", "S", "Sheet1", 1), add("Book1", "Sheet1", "A1"), add("Book1", "Sheet1", "x|y"),
                in_sheet("Book1", "sheet1", 0, 0, 6, "Sheet1"), in_sheet("Book1", "x", 0, 0, 3, "x|y"),
                in_sheet("Book1", "sheet1", 1, 0, 0, "Sheet1,C")}},
        Script{"InSheetStopsAtARefusedText",
               {add("Book1", "S", "A1"), add("Book1", "Other", text_1023), in_sheet("Book1", "S", 0, 1, -2, untouched),
                in_sheet("", "S", 0, 0, 0, "A1")}},
        Script{"InSheetStopsAtAnEmptyText",
               {add("Book1", "S", "A1"), add("Book1", "S", ""), in_sheet("Book1", "S", 0, 0, 0, ""),
                get("", 0, 0, 2, "A1")}}),
    [](const testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

// Any non-zero flag counts as set, hence the 7 and the -1. The two flags work independently: one
// puts the sheet and a bar in front, the other adds the kind at the end, where 2 becomes ",R".
TEST(RangeItemText, FourForms) {
  const SheetRange item{"Sheet1", "A1:B2", 2};
  EXPECT_EQ(range_item_text(item, 0, 0), "A1:B2");
  EXPECT_EQ(range_item_text(item, 0, 7), "Sheet1|A1:B2");
  EXPECT_EQ(range_item_text(item, -1, 0), "A1:B2,R");
  EXPECT_EQ(range_item_text(item, 1, 1), "Sheet1|A1:B2,R");
}

}  // namespace
