// Name resolution through the host's address callback.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "range_query/name_resolution.h"
#include "range_query/query_preparation.h"
#include "range_query/query_state.h"
#include "tests/range_query/fake_host.h"
#include "tests/support/captured_output.h"

namespace {

// Checks how names in a query become sheet addresses and a row span. One part feeds address
// answers straight to the reader; the fixture prepares and parses a query, then resolves its names
// through a fake host. Parsing fills the shared lists ref_list for condition operands, rng_list
// for select items and ali_list for tables, and resolution works on these, so parsing has to come
// first. The lists outlive a query, and one test checks that a longer query leaves nothing behind.
struct AnswerCase {
  std::string answer;
  std::string prefix;
  int32_t first_row, last_row;
};

TEST(NameResolution, ReadsTheAddressAnswer) {
  const int32_t most = std::numeric_limits<int32_t>::max();
  // The prefix takes sheet and column of the first cell without "$"; the second cell gives only
  // its row, so "$B$2:$D$9" keeps column B and ends at row 9. A missing row reads as 0, and one
  // too large for 32 bits becomes the largest value.
  const std::vector<AnswerCase> cases = {
      {"Sheet1!$B$2:$B$100", "Sheet1!B", 2, 100},
      {"[Book1.xls]Data!D5:D9", "[Book1.xls]Data!D", 5, 9},
      {"'My Sheet'!$AB$3:$AB$40", "'My Sheet'!AB", 3, 40},
      {"Sheet1!$B$2:$D$9", "Sheet1!B", 2, 9},
      {"Sheet1!$B:$B", "Sheet1!B", 0, 0},
      {"Sheet1!$B$5", "Sheet1!B", 5, 0},
      {"Sheet1!$B$2::$B$7", "Sheet1!B", 2, 7},
      {"S!A99999999999:A3", "S!A", most, 3},
      {"", "", 0, 0},
  };
  for (const AnswerCase& c : cases) {
    FieldRef field;
    // A leftover prefix shows whether the reader resets the field, which matters for the empty
    // answer.
    field.prefix = "stale";
    read_address_answer(c.answer, field);
    EXPECT_EQ(field.prefix, c.prefix) << c.answer;
    EXPECT_EQ(field.first_row, c.first_row) << c.answer;
    EXPECT_EQ(field.last_row, c.last_row) << c.answer;
  }
  FieldRef field;
  // With no "!" there is no sheet part to split off, and the reader throws instead of guessing
  // one.
  EXPECT_THROW(read_address_answer("$B$2:$B$9", field), std::out_of_range);
}

class NameResolutionTest : public testing::Test {
 protected:
  // Registers both callbacks anew for every test, so nothing a previous test registered is used.
  NameResolutionTest() : host({&KSTR_setAddrResult, &KSTR_setEvalResult}) {
    KSTR_Set_GetAddress_Func(FakeHost::address_callback());
    KSTR_Set_Eval_String_Func(FakeHost::eval_callback());
  }

  // Parses the query and resolves its names; what they print in `out`.
  RowSpan resolve(const std::string& query) {
    working_copy = prepare_query_text(query);
    char result[4];
    {
      // The inner scope ends this capture before the next one starts; googletest allows only one
      // capture of a stream at a time.
      CapturedOutput parse_output;
      parse_prepared_query(working_copy, result);
    }
    CapturedOutput output;
    const RowSpan span = resolve_query_names();
    out = output.out();
    return span;
  }

  FakeHost host;
  std::string working_copy;
  std::string out;
};

TEST_F(NameResolutionTest, LooksUpConditionNamesThenSelectItemsOncePerName) {
  host.add_column("Qty", "Sheet1", "B", 2, {12, 8, 15, 20, 11});
  host.add_column("Price", "Sheet1", "D", 2, {3, 4, 6, 2, 1});
  const RowSpan span = resolve("select Price from Sheet1 where Qty>10 and Price<5");
  const std::vector<AddressCall> calls = {{"", "Sheet1", "Qty", 4},
                                          {"", "Sheet1", "10", 3},
                                          {"", "Sheet1", "Price", 6},
                                          {"", "Sheet1", "5", 2},
                                          {"", "Sheet1", "Price", 6}};
  EXPECT_EQ(host.address_calls, calls);
  EXPECT_EQ(ref_list[0].prefix, "Sheet1!B");
  // The operand 10 is looked up like a name, but the host has no such column, so its prefix stays
  // empty.
  EXPECT_EQ(ref_list[1].prefix, "");
  EXPECT_EQ(span.first_row, 2);
  EXPECT_EQ(span.last_row, 6);
  // Both ends count: 6 - 2 + 1 = 5.
  EXPECT_EQ(span.row_count(), 5);
  EXPECT_EQ(out, "\n~>~\n&\n~<~ \ncond list proto OK OK OK \n size of ref, rng ,ali  5 2 1\n");
}

TEST_F(NameResolutionTest, AliasesChooseTheWorkbookAndSheet) {
  // T.price finds the table t, so aliases match in any case, while the name keeps its spelling.
  // The numbers 1 and 2.5 have no alias and go to the sheet of the lookup before them.
  resolve("select t.Price, u.Qty, z.w from Book1!Sheet1 t, Sheet2 u where T.price > 1 and u.x.y < 2.5");
  const std::vector<AddressCall> calls = {{"Book1", "Sheet1", "price", 6},
                                          {"Book1", "Sheet1", "1", 2},
                                          {"", "Sheet2", "x.y", 4},
                                          {"", "Sheet2", "2.5", 4},
                                          {"Book1", "Sheet1", "Price", 6},
                                          {"", "Sheet2", "Qty", 4},
                                          // No table has the alias z: the previous lookup's sheet stays.
                                          {"", "Sheet2", "w", 2}};
  EXPECT_EQ(host.address_calls, calls);
  EXPECT_EQ(ref_list[0].alias, "T");
  EXPECT_EQ(ref_list[2].alias, "u");
  EXPECT_EQ(rng_list[2].alias, "z");
}

TEST_F(NameResolutionTest, SplitsAliasesOfConditionNamesAndSelectItems) {
  resolve("select a.bb.c, ab.c.d, t.x.y, .e from s where t.x.y>3.5 and .e>x. and 1.e5>0");
  // Runs to the counts and not to the list sizes, because the lists hold an entry beyond the last
  // name.
  std::vector<std::string> names, aliases;
  for (int32_t i = 0; i < ref_count; ++i) names.push_back(ref_list[i].alias + "|" + ref_list[i].name);
  for (int32_t i = 0; i < rng_count; ++i) aliases.push_back(rng_list[i].alias + "|" + rng_list[i].name);
  // A dot between digits does not split, so 3.5 stays whole, but 1.e5 gives the alias 1 and the
  // name e5. Either side of the dot may be empty.
  EXPECT_EQ(names, (std::vector<std::string>{"t|x.y", "|3.5", "|e", "x|", "1|e5", "|0"}));
  EXPECT_EQ(aliases, (std::vector<std::string>{"bb|c", "ab|c.d", "t|x.y", "|e"}));
}

TEST_F(NameResolutionTest, WithoutAliasesEveryNameIsLookedUpInTheLastTable) {
  resolve("select a from Book1!S1, Book2!S2 where b>1");
  for (const AddressCall& call : host.address_calls) {
    EXPECT_EQ(call.book, "Book2");
    EXPECT_EQ(call.sheet, "S2");
  }
  // Also keeps the loop above from passing on an empty list: b, 1 and a are looked up.
  EXPECT_EQ(host.address_calls.size(), 3u);
}

TEST_F(NameResolutionTest, AnotherWorkbooksReferenceCausesNoCallback) {
  resolve("select a from s where [Book1]Sheet1!A1>3");
  // Only the operand 3 and the select item a reach the host.
  const std::vector<AddressCall> calls = {{"", "s", "3", 2}, {"", "s", "a", 2}};
  EXPECT_EQ(host.address_calls, calls);
  EXPECT_EQ(ref_list[0].name, "[Book1]Sheet1!A1");
  EXPECT_EQ(ref_list[0].prefix, "");
}

TEST_F(NameResolutionTest, ListsAreCutToTheirCountsAndTheLastResolvedItemGivesTheRows) {
  host.add_column("a", "s", "A", 2, {1, 2, 3});
  host.add_column("b", "s", "B", 7, {1, 2});
  // Fills the lists with six operands, four items and three tables, so the shorter query after it
  // has something to cut.
  resolve("select a, b, c, d from s1 x, s2 y, s3 z where a>1 or b>2 or c>3");
  const RowSpan span = resolve("select b, a, k from s where a>1");
  // Two operands and three select items each leave one entry more than their count, while one
  // table leaves one.
  EXPECT_EQ(ref_list.size(), 3u);
  EXPECT_EQ(rng_list.size(), 4u);
  EXPECT_EQ(ali_list.size(), 1u);
  // b spans rows 7 to 8 and a rows 2 to 4; k is not resolved, so a is the last item that sets the
  // span.
  EXPECT_EQ(span.first_row, 2);
  EXPECT_EQ(span.last_row, 4);

  const RowSpan none = resolve("select k from s where a>1");
  EXPECT_EQ(none.first_row, 0);
  EXPECT_EQ(none.last_row, 0);
  // Rows 0 to 0 count as one, so a query without columns is still evaluated once.
  EXPECT_EQ(none.row_count(), 1);
}

TEST_F(NameResolutionTest, SpanWhoseLastRowLiesBeforeItsFirstHoldsNoRows) {
  // A single cell has first row 5 and last row 0. The difference would give -4, which must come
  // out as 0.
  host.answer_address("one", "Sheet1!$B$5");
  EXPECT_EQ(resolve("select one from s where a>1").row_count(), 0);
}

TEST_F(NameResolutionTest, AnswerWithoutSheetPartThrows) {
  host.add_column("a", "s", "A", 2, {1});
  host.answer_address("b", "$B$2:$B$9");
  EXPECT_THROW(resolve("select a from s where b>1"), std::out_of_range);
  // b is the first name looked up; the exception ends the work before 1 or the select item a is
  // reached.
  EXPECT_EQ(host.address_calls.size(), 1u);
}

}  // namespace
