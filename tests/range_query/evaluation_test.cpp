// Condition expansion and evaluation, and the address answer, through whole
// queries against the fake host.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "include/vandor.h"
#include "tests/range_query/fake_host.h"
#include "tests/support/captured_output.h"

namespace {

// Each test gets a fresh host with the same columns, and its constructor registers the callbacks
// again, so a test may remove one without restoring it. The host must exist before a query runs,
// because the static callbacks reach it through a global pointer.
class QueryEvaluationTest : public testing::Test {
 protected:
  QueryEvaluationTest() : host({&KSTR_setAddrResult, &KSTR_setEvalResult}) {
    KSTR_Set_GetAddress_Func(FakeHost::address_callback());
    KSTR_Set_Eval_String_Func(FakeHost::eval_callback());
    // Rows 2 to 9; a>0 and b>0 hold in the rows 3, 4, 5 and 8.
    host.add_column("a", "Sheet1", "A", 2, {0, 1, 1, 1, 0, 0, 1, 0});
    host.add_column("b", "Sheet1", "B", 2, {0, 1, 1, 1, 0, 0, 1, 0});
    // Holds in the rows 7 to 9, "last" only in row 9, and "one" has the single row 4. "far" lies
    // on another sheet in the rows 10 to 17.
    host.add_column("late", "Sheet1", "C", 2, {0, 0, 0, 0, 0, 1, 1, 1});
    host.add_column("last", "Sheet1", "E", 2, {0, 0, 0, 0, 0, 0, 0, 1});
    host.add_column("one", "Sheet1", "D", 4, {1});
    host.add_column("far", "Sheet2", "F", 10, {5, 6, 7, 8, 9, 10, 11, 12});
  }

  // Runs the query; its answer, checked against the returned length.
  std::string query(const std::string& text) {
    // Filled with 'x' so that an answer buffer the query never touched cannot pass for an empty
    // answer.
    std::vector<char> result(1 << 16, 'x');
    CapturedOutput output;
    const int32_t length = KSTR_query_range(text.c_str(), result.data());
    out = output.out();
    err = output.err();
    // A failure is written as "-1:" followed by the buffer's text, so a test sees both the failure
    // and whether the buffer was emptied.
    if (length < 0) return "-1:" + std::string(result.data(), std::strlen(result.data()));
    EXPECT_EQ(static_cast<size_t>(length), std::strlen(result.data())) << text;
    return std::string(result.data(), length);
  }

  FakeHost host;
  std::string out, err;
};

struct AnswerCase {
  std::string query;
  std::string answer;
};

TEST_F(QueryEvaluationTest, AnswersWithRunsOfMatchingRows) {
  // Each resolved select name is replaced by its column's cells in the matching rows, neighbouring
  // rows joined into one run: 3, 4, 5 and 8 give A3:A5 and A8. The other characters of the select
  // list stay around them. In the last case "far" holds 7, 8 and 9 at distances 2 to 4 from its
  // first row, which gives A4:A6.
  const std::vector<AnswerCase> cases = {
      {"select a from Sheet1 where a>0", "Sheet1!A3:A5,Sheet1!A8"},
      {"select a, b from Sheet1 where a>0", "Sheet1!A3:A5,Sheet1!A8,Sheet1!B3:B5,Sheet1!B8"},
      {"select a from Sheet1 where late>0", "Sheet1!A7:A9"},
      {"select a from Sheet1 where last>0", "Sheet1!A9"},
      {"select a from Sheet1 where a>=0", "Sheet1!A2:A9"},
      {"select a, 5 from Sheet1 where a>0", "Sheet1!A3:A5,Sheet1!A8,5"},
      {"select (a+b)*5 from Sheet1 where a>0", "(Sheet1!A3:A5,Sheet1!A8+Sheet1!B3:B5,Sheet1!B8)*5"},
      {"select [a]/-b from Sheet1 where a>0", "[Sheet1!A3:A5,Sheet1!A8]/-Sheet1!B3:B5,Sheet1!B8"},
      // An item without matches takes the "," before it away.
      {"select a, b from Sheet1 where a>5", ""},
      {"select 5, a, 6 from Sheet1 where a>5", "5,6"},
      {"select 5, a from Sheet1 where a>5", "5"},
      {"select a, 5 from Sheet1 where a>5", ",5"},
      // Clean-up: ",," becomes " ,", one final ":" or "," goes.
      {"select 5,,6 from Sheet1 where a>0", "5 ,6"},
      {"select 5,,,6 from Sheet1 where a>0", "5  ,6"},
      {"select a, from Sheet1 where a>0", "Sheet1!A3:A5,Sheet1!A8"},
      {"select x: from Sheet1 where a>0", "x"},
      {"select x:: from Sheet1 where a>0", "x:"},
      // The unresolved names of the select list stay literal.
      {"select k, m from Sheet1 where a>0", "k,m"},
      // One data row.
      {"select one from Sheet1 where one>0", "Sheet1!D4"},
      {"select one from Sheet1 where one>5", ""},
      // Columns starting at different rows pair by distance from their first
      // rows: Sheet2!F10 with Sheet1!A2.
      {"select a from Sheet1 where far>6 and far<10", "Sheet1!A4:A6"},
  };
  for (const AnswerCase& c : cases) EXPECT_EQ(query(c.query), c.answer) << c.query;
}

// Qty>10 holds in the rows 2, 4, 5 and 6, Price<5 in 2, 3, 5 and 6. Both hold in 2, 5 and 6, hence
// D2 and D5:D6.
TEST_F(QueryEvaluationTest, WorkedExample) {
  // Writes over the cells B2 to B6 of the fixture's column "b", which this query does not use.
  host.add_column("Qty", "Sheet1", "B", 2, {12, 8, 15, 20, 11});
  host.add_column("Price", "Sheet1", "D", 2, {3, 4, 6, 2, 1});
  EXPECT_EQ(query("select Price from Sheet1 where Qty>10 and Price<5"), "Sheet1!D2,Sheet1!D5:D6");
  // One lookup for the selected Price and one for each of the four operands Qty, 10, Price and 5:
  // numbers are looked up like names.
  EXPECT_EQ(host.address_calls.size(), 5u);
  // One comparison is evaluated over all rows before the next begins, and nothing is skipped: D3<5
  // is sent although B3>10 has already failed.
  EXPECT_EQ(host.evaluations,
            (std::vector<std::string>{"Sheet1!B2>10", "Sheet1!B3>10", "Sheet1!B4>10", "Sheet1!B5>10", "Sheet1!B6>10",
                                      "Sheet1!D2<5", "Sheet1!D3<5", "Sheet1!D4<5", "Sheet1!D5<5", "Sheet1!D6<5"}));
  // The grid prints entry, row and text. The operator & is an entry of its own, repeated for each
  // of the five rows.
  EXPECT_EQ(out,
            "\n INP is  select Price from Sheet1 where Qty>10 and Price<5 \n"
            "\nquery parsed successfully\n"
            "\n~>~\n&\n~<~ \ncond list proto OK OK OK \n"
            " size of ref, rng ,ali  5 2 1\n"
            " 0,0,Sheet1!B2>10  0,1,Sheet1!B3>10  0,2,Sheet1!B4>10  0,3,Sheet1!B5>10  0,4,Sheet1!B6>10 "
            " 1,0,&  1,1,&  1,2,&  1,3,&  1,4,& "
            " 2,0,Sheet1!D2<5  2,1,Sheet1!D3<5  2,2,Sheet1!D4<5  2,3,Sheet1!D5<5  2,4,Sheet1!D6<5 "
            "\n\nMain result is Sheet1!D2,Sheet1!D5:D6\n");
  EXPECT_EQ(err, "");
}

TEST_F(QueryEvaluationTest, ExpandsFunctionsAndLiteralsIntoEveryRow) {
  query("select a from Sheet1 where sum(a)>3 or a='x y'");
  const std::vector<std::string> first_rows(host.evaluations.begin(), host.evaluations.begin() + 2);
  EXPECT_EQ(first_rows, (std::vector<std::string>{"sum(Sheet1!A2)>3", "sum(Sheet1!A3)>3"}));
  // Eight rows per comparison put the second comparison's first row at index 8. The quoted text
  // arrives in double quotes and without its blank.
  EXPECT_EQ(host.evaluations[8], "Sheet1!A2=\"xy\"");
  EXPECT_EQ(host.evaluations.size(), 16u);
}

struct ClauseCase {
  std::string clause;
  bool holds;
};

// With one data row, a condition name t is true and f is false.
TEST_F(QueryEvaluationTest, AndBindsTighterThanOrAndParenthesesGroup) {
  // Neither t nor f has an address, so both reach the host literally. "t=1" gets this answer;
  // "f=1" is no comparison of known values, which the host answers with 0.
  host.answer_formula("t=1", 1);
  // The first two cases decide the precedence: t or (f and f) is true, while (t or f) and f is
  // false.
  const std::vector<ClauseCase> cases = {
      {"t=1 or f=1 and f=1", true},           {"(t=1 or f=1) and f=1", false}, {"f=1 and f=1 or t=1", true},
      {"t=1 and (f=1 or t=1)", true},         {"f=1 or f=1 or t=1", true},     {"t=1 and t=1 and f=1", false},
      {"((t=1)) and ((f=1) or (t=1))", true}, {"f=1 or (t=1 and f=1)", false},
  };
  for (const ClauseCase& c : cases)
    EXPECT_EQ(query("select one from Sheet1 where " + c.clause), c.holds ? "Sheet1!D4" : "") << c.clause;
}

TEST_F(QueryEvaluationTest, OnlyTheAnswerOneIsTrueAndOperatorsAreNeverEvaluated) {
  for (int32_t answer : {2, 0, -1, 1}) {
    host.answer_formula("Sheet1!D4=7", answer);
    // Cleared on each pass so that the count below covers one query: three comparisons in one row.
    // Parentheses, "or" and "and" would raise it if they were sent.
    host.evaluations.clear();
    EXPECT_EQ(query("select one from Sheet1 where (one=7 or one=7) and one=7"), answer == 1 ? "Sheet1!D4" : "");
    EXPECT_EQ(host.evaluations.size(), 3u);
  }
}

TEST_F(QueryEvaluationTest, UnansweredEvaluationTakesTheLastStoredAnswer) {
  host.stay_silent_on_evaluation(true);
  // The silent host never replaces this answer, so it serves for each of the eight rows and all of
  // them match. With 7 none do, since only 1 counts as true.
  KSTR_setEvalResult(1);
  EXPECT_EQ(query("select a from Sheet1 where a>0"), "Sheet1!A2:A9");
  KSTR_setEvalResult(7);
  EXPECT_EQ(query("select a from Sheet1 where a>0"), "");
}

TEST_F(QueryEvaluationTest, EmptyConditionLeftByASyntaxErrorIsEvaluatedInEveryRow) {
  // The unfinished "or" leaves an empty entry after it. Two entries over eight rows make 16
  // evaluations, half of them with empty text.
  query("select a from Sheet1 where a>0 or");
  EXPECT_EQ(std::count(host.evaluations.begin(), host.evaluations.end(), ""), 8);
  EXPECT_EQ(host.evaluations.size(), 16u);
  EXPECT_NE(err.find("parse error"), std::string::npos);
}

TEST_F(QueryEvaluationTest, SpanWithoutRowsEvaluatesAndWritesNothing) {
  // An address without ":" gives no span of rows, unlike the one-row column "one", whose address
  // names its row twice. The item vanishes and its comma stays.
  host.answer_address("cell", "Sheet1!$B$5");
  EXPECT_EQ(query("select cell, 5 from Sheet1 where a>0"), ",5");
  EXPECT_TRUE(host.evaluations.empty());
}

// Without a resolved select item there is no span to take the row count from, so one row is used.
// The answer is "k" even though A2 holds 0 and the condition fails.
TEST_F(QueryEvaluationTest, NoResolvedSelectItemEvaluatesOneRow) {
  EXPECT_EQ(query("select k from Sheet1 where a>0"), "k");
  EXPECT_EQ(host.evaluations, (std::vector<std::string>{"Sheet1!A2>0"}));
}

TEST_F(QueryEvaluationTest, FailuresAnswerMinusOne) {
  // An address without a sheet part makes the query fail after the buffer has been emptied but
  // before any evaluation.
  host.answer_address("bad", "$B$2:$B$9");
  EXPECT_EQ(query("select a from Sheet1 where bad>0"), "-1:");  // emptied by the preparation
  EXPECT_TRUE(host.evaluations.empty());

  // These refusals come before any work: the buffer keeps its text, and no address is looked up.
  char result[8] = "keep";
  EXPECT_EQ(KSTR_query_range("select a from Sheet1 where a>0", nullptr), -1);
  KSTR_Set_Eval_String_Func(nullptr);
  // Forgets the lookups of the failed query above, so that the final check covers only the calls
  // with a missing callback.
  host.address_calls.clear();
  EXPECT_EQ(KSTR_query_range("select a from Sheet1 where a>0", result), -1);
  // Put back so that the missing address callback is the only reason for the next refusal.
  KSTR_Set_Eval_String_Func(FakeHost::eval_callback());
  KSTR_Set_GetAddress_Func(nullptr);
  EXPECT_EQ(KSTR_query_range("select a from Sheet1 where a>0", result), -1);
  EXPECT_STREQ(result, "keep");
  EXPECT_TRUE(host.address_calls.empty());
  EXPECT_TRUE(host.evaluations.empty());
}

// A syntax error alone does not make the call fail: it returns length 0 and an empty answer, and
// the error shows only on standard error.
TEST_F(QueryEvaluationTest, NullQueryIsTheEmptyText) {
  char result[8] = "keep";
  CapturedOutput output;
  EXPECT_EQ(KSTR_query_range(nullptr, result), 0);
  EXPECT_STREQ(result, "");
  EXPECT_NE(output.err().find("parse error"), std::string::npos);
}

}  // namespace
