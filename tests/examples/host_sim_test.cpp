// The host simulator's own parts: the script reader, the CSV sheet and the
// evaluation of the formula texts that Vandor sends its host.
#include <gtest/gtest.h>

#include <string>

#include "examples/host_sim/formula.h"
#include "examples/host_sim/output.h"
#include "examples/host_sim/script.h"
#include "examples/host_sim/sheet.h"

namespace host_sim {
namespace {

// Parses each line and writes it back in normal form, which may differ from the input: outer
// blanks and the carriage return go, and \x7e comes back as a plain "~" while \x80 stays escaped.
TEST(HostSimScript, ReadsCallsAndWritesThemBack) {
  struct Case {
    const char* line;
    const char* written;
  };
  const Case cases[] = {
      {"KSTR_AddFormula \"Book1\" \"f(x)\" \"x+1\"", "KSTR_AddFormula(\"Book1\", \"f(x)\", \"x+1\")"},
      {"  KSTR_FreeRangeList  \r", "KSTR_FreeRangeList()"},
      {"KSTR_GetRange \"\" 1 -2147483648", "KSTR_GetRange(\"\", 1, -2147483648)"},
      {"KSTR_split_string NULL \"\\t\"", "KSTR_split_string(NULL, \"\\t\")"},
      {"X \"q\\\"b\\\\s\\n\\r\\x80\\x7e\"", "X(\"q\\\"b\\\\s\\n\\r\\x80~\")"},
  };
  for (const Case& c : cases) {
    ParsedLine parsed = parse_call(c.line);
    EXPECT_EQ(parsed.error, "") << c.line;
    EXPECT_EQ(written(parsed.call), c.written) << c.line;
  }
  ParsedLine parsed = parse_call("X \"a\\tb\\x00\" NULL 7");
  ASSERT_EQ(parsed.call.arguments.size(), 3u);
  // The length 4 is given because the expected text ends in a NUL, at which a plain C string would
  // stop.
  EXPECT_EQ(parsed.call.arguments[0].text, std::string("a\tb\0", 4));
  EXPECT_EQ(parsed.call.arguments[1].kind, Argument::Kind::null);
  EXPECT_EQ(parsed.call.arguments[2].integer, 7);
}

// Each line has one fault: an unclosed quote, text right after a closing quote, an unknown escape,
// a single hex digit, a letter after digits, a number one above the int32 maximum, and NULL in
// lower case.
TEST(HostSimScript, RejectsMalformedArguments) {
  const char* lines[] = {"X \"abc", "X \"a\"b", "X \"a\\q\"", "X \"\\x4\"", "X 12x", "X 2147483648", "X null"};
  for (const char* line : lines) EXPECT_NE(parse_call(line).error, "") << line;
  EXPECT_TRUE(is_comment("  # note"));
  EXPECT_TRUE(is_blank(" \t\r"));
  // A "#" begins a comment only as the first character that is not blank, not inside an argument.
  EXPECT_FALSE(is_comment("KSTR_X \"#\""));
}

// Mixes both line endings. The last record has two empty fields, a quoted field whose comma and
// doubled quotes belong to its text, and an empty price.
const char csv[] =
    "Item,Qty,Region,Price\r\n"
    "Apples,12,North,3\r\n"
    "Pears,8,South,4\n"
    ",,\"Big, \"\"red\"\"\",\n";

Sheet sample_sheet(const char* name = "Sheet1") {
  Sheet sheet("Book1", name);
  sheet.read_csv(csv);
  return sheet;
}

TEST(HostSimSheet, AnswersColumnAddressesByName) {
  Sheet sheet = sample_sheet();
  // Row 1 holds the names, so three records give rows 2 to 4.
  EXPECT_EQ(sheet.column_address("Qty"), "Sheet1!$B$2:$B$4");
  EXPECT_EQ(sheet.column_address("price"), "Sheet1!$D$2:$D$4");
  EXPECT_EQ(sheet.column_address("Weight"), std::nullopt);
  EXPECT_EQ(sheet.column_address("12"), std::nullopt);
  EXPECT_EQ(sample_sheet("My Sheet").column_address("Item"), "'My Sheet'!$A$2:$A$4");
  EXPECT_TRUE(sheet.is_sheet("") && sheet.is_sheet("SHEET1") && !sheet.is_sheet("Sheet2"));
  EXPECT_TRUE(sheet.is_workbook("") && sheet.is_workbook("book1") && !sheet.is_workbook("Book2"));

  // The column comes first, then the row: this is C4.
  EXPECT_EQ(sheet.cell(3, 4).text, "Big, \"red\"");
  EXPECT_EQ(sheet.cell(2, 2).number, 12);
  EXPECT_EQ(sheet.cell(1, 4).kind, Cell::Kind::blank);
  // A cell beyond the data reads as blank instead of failing.
  EXPECT_EQ(sheet.cell(9, 9).kind, Cell::Kind::blank);

  struct Letters {
    const char* letters;
    int number;
  };
  // Letters count in base 26 without a zero: "AA" is 1*26+1 = 27. Zero marks a text that is no
  // column, such as one with a digit or four letters.
  for (Letters c : {Letters{"A", 1}, {"z", 26}, {"AA", 27}, {"AB", 28}, {"", 0}, {"A1", 0}, {"ABCD", 0}})
    EXPECT_EQ(Sheet::column_number(c.letters), c.number) << c.letters;
}

TEST(HostSimFormula, EvaluatesTheFormsTheQueriesProduce) {
  struct Case {
    const char* formula;
    const char* value;
  };
  // Row 2 holds 12, North and 3, row 3 holds 8, South and 4. Precedence shows in 12+3*2 = 18
  // against (12+3)*2 = 30, and grouping from the left in 12-8-3 = 1, where the other way would
  // give 7. Text compares without case and ranks above any number. The blank B4 equals both 0 and
  // the empty text by type of comparison, yet MIN skips it and gives 8. Unknown names, foreign
  // sheets, division by zero and broken syntax each yield an error value.
  const Case cases[] = {
      {"Sheet1!B2>10", "TRUE"},
      {"Sheet1!B3>10", "FALSE"},
      {"=Sheet1!$B$2>=12", "TRUE"},
      {"sum(Sheet1!B2)>3", "TRUE"},
      {"Sheet1!B2+Sheet1!D2*2=18", "TRUE"},
      {"(Sheet1!B2+Sheet1!D2)*2=30", "TRUE"},
      {"Sheet1!B2-Sheet1!B3-Sheet1!D2=1", "TRUE"},
      {"Sheet1!B2/Sheet1!D2<>4", "FALSE"},
      {"Sheet1!C2=\"north\"", "TRUE"},
      {"Sheet1!C2<\"South\"", "TRUE"},
      {"Sheet1!C2>100", "TRUE"},
      {"Sheet1!C4=\"Big, \"\"red\"\"\"", "TRUE"},
      {"Sheet1!B4=0", "TRUE"},
      {"Sheet1!A4=\"\"", "TRUE"},
      {"Sheet1!D2<=50%*6", "TRUE"},
      {"max(Sheet1!B2,Sheet1!B3)=12", "TRUE"},
      {"MIN(Sheet1!B2, Sheet1!B3, Sheet1!B4)", "8"},
      {"abs(Sheet1!B3-Sheet1!B2)", "4"},
      {"len(Sheet1!A2)", "6"},
      {"[Book1]Sheet1!B2>10", "TRUE"},
      {"'Sheet1'!B2>10", "TRUE"},
      {"B2>10", "TRUE"},
      {"TRUE", "TRUE"},
      {"Sheet1!A2", "\"Apples\""},
      {"Qty>10", "#NAME?"},
      {"median(Sheet1!B2)>1", "#NAME?"},
      {"Sheet2!B2>10", "#REF!"},
      {"[Book2]Sheet1!B2>10", "#REF!"},
      {"Sheet1!B2/0>1", "#DIV/0!"},
      {"Sheet1!A2+1>0", "#VALUE!"},
      {"", "#VALUE!"},
      {"Sheet1!B2>", "#VALUE!"},
      {"Sheet1!B2>10)", "#VALUE!"},
      {"Sheet1!>10", "#VALUE!"},
      {"\"open", "#VALUE!"},
  };
  Sheet sheet = sample_sheet();
  for (const Case& c : cases) EXPECT_EQ(describe(evaluate_formula(c.formula, sheet)), c.value) << c.formula;
  EXPECT_EQ(describe(evaluate_formula("'My Sheet'!B2>10", sample_sheet("My Sheet"))), "TRUE");
}

// print_own_line first ends a line left open, so "cells " gets a newline before "host", while the
// second "host" follows without an empty line. The second round shows that nothing of the first
// remains.
TEST(HostSimOutput, CollectsBothStreamsOfACallInOrder) {
  use_plain_output();
  CallOutput output;
  for (int round = 0; round < 2; ++round) {
    output.begin();
    std::printf("INP %d\n", round);
    std::fputs("# Error\n", stderr);
    std::printf("cells ");
    print_own_line("host");
    print_own_line("host");
    std::printf("result");
    EXPECT_EQ(output.end(), "INP " + std::to_string(round) + "\n# Error\ncells \nhost\nhost\nresult");
  }
  output.begin();
  EXPECT_EQ(output.end(), "");
}

}  // namespace
}  // namespace host_sim
