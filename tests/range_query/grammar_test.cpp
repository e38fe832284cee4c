// The query grammar and the model its actions fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "range_query/query_grammar.h"
#include "range_query/query_model.h"
#include "range_query/query_state.h"
#include "tests/support/captured_output.h"

namespace {

// The outcome of one parse: result is 0 for an accepted query, 1 for a syntax error and 2 for a
// parser stack overflow.
struct Parse {
  int result;
  std::string out;
  std::string err;
};

// The parser works on global state: the text is set and the model reset before the parse, and the
// filled model stays in place afterwards for dump_model to read. It describes the latest query
// only, so it must be dumped before the next parse.
Parse parse(const std::string& text) {
  query_input = text.c_str();
  reset_query_model();
  CapturedOutput output;
  const int result = query_parse();
  return {result, output.out(), output.err()};
}

std::string join(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

// The model as one line: select template, select names, tables (with the
// entry after the last alias, when it holds a sheet), condition names and
// condition entries.
std::string dump_model() {
  std::vector<std::string> rng, ali, ref, cond;
  for (int32_t i = 0; i < rng_count; ++i) rng.push_back(rng_list[i].name);
  for (int32_t i = 0; i < ali_count; ++i)
    ali.push_back(ali_list[i].book + "|" + ali_list[i].sheet + "|" + ali_list[i].alias);
  // The count advances only when a table has an alias, so a table without one waits in the entry
  // just past the count. In "S1 p, S2" the count is 1 and S2 sits in entry 1; in "S1, S2" it stays
  // 0 and S2 replaces S1.
  if (!ali_list[ali_count].sheet.empty()) ali.push_back(ali_list[ali_count].book + "|" + ali_list[ali_count].sheet);
  for (int32_t i = 0; i < ref_count; ++i) ref.push_back(ref_list[i].name);
  // cond_last is the index of the last entry, not a count, hence "<=". A query without conditions
  // therefore still shows one empty entry.
  for (int32_t i = 0; i <= cond_last; ++i) cond.push_back("'" + cond_list[i] + "'");
  return "T=" + select_template + " rng=" + join(rng) + " ali=" + join(ali) + " ref=" + join(ref) +
         " cond=" + join(cond);
}

struct GrammarCase {
  std::string query;
  std::string model;
};

TEST(QueryGrammar, AcceptedQueriesFillTheModel) {
  // Each "~" stands for one operand, whose name or number is listed in the same order. "#sum{a}>3"
  // becomes '~(~)>~' with sum, a and 3: the function name takes a place too, and braces turn into
  // parentheses. Quoted text is written straight into the entry and takes no place. "and", "or"
  // and grouping parentheses are entries of their own.
  const std::vector<GrammarCase> cases = {
      {"select a from s where a>1", "T=~ rng=a ali=|s ref=a 1 cond='~>~'"},
      {"select a, b from Book1!Sheet1 x where x.a >= 10 and (b<2 or b>5)",
       "T=~,~ rng=a b ali=Book1|Sheet1|x ref=x.a 10 b 2 b 5 cond='~>=~' '&' '(' '~<~' '|' '~>~' ')'"},
      {"select a from s where (a>1) or (b>2)", "T=~ rng=a ali=|s ref=a 1 b 2 cond='(' '~>~' ')' '|' '(' '~>~' ')'"},
      {"select a from s where #sum{a}>3", "T=~ rng=a ali=|s ref=sum a 3 cond='~(~)>~'"},
      {"select a from s where a+{b*c}<=d", "T=~ rng=a ali=|s ref=a b c d cond='~+(~*~)<=~'"},
      {"select a from s where #max{a,b-1}>3", "T=~ rng=a ali=|s ref=max a b 1 3 cond='~(~,~-~)>~'"},
      {"select a from s where [Book1]Sheet1!A1>3", "T=~ rng=a ali=|s ref=[Book1]Sheet1!A1 3 cond='~>~'"},
      {"select a from [Book1]Sheet1 t where a>3", "T=~ rng=a ali=Book1|[Book1]Sheet1|t ref=a 3 cond='~>~'"},
      {"select a from s where a='New York'", "T=~ rng=a ali=|s ref=a cond='~=\"NewYork\"'"},
      // Blanks and echoed characters (the double quotes) are lost.
      {"select a from s where a='x Select (or) \"y\" #,'", "T=~ rng=a ali=|s ref=a cond='~=\"xSelect(or)y#,\"'"},
      {"select (a+b)*c from s where c>0", "T=(~+~)*~ rng=a b c ali=|s ref=c 0 cond='~>~'"},
      {"select [a], -b / c from s where c>0", "T=[~],-~/~ rng=a b c ali=|s ref=c 0 cond='~>~'"},
      {"select a from S1, S2 where a>1", "T=~ rng=a ali=|S2 ref=a 1 cond='~>~'"},
      {"select a from S1 p, S2 where a>1", "T=~ rng=a ali=|S1|p |S2 ref=a 1 cond='~>~'"},
      {"select a from Book1!Sheet1 p, Sheet1!A1:A10 q where a>1",
       "T=~ rng=a ali=Book1|Sheet1|p |Sheet1!A1:A10|q ref=a 1 cond='~>~'"},
      {"select a from s where {a}>1", "T=~ rng=a ali=|s ref=a 1 cond='(~)>~'"},
      {"select a from s where a>1 and b<2 or c=3 and (d<>4)",
       "T=~ rng=a ali=|s ref=a 1 b 2 c 3 d 4 cond='~>~' '&' '~<~' '|' '~=~' '&' '(' '~<>~' ')'"},
  };
  for (const GrammarCase& c : cases) {
    const Parse p = parse(c.query);
    EXPECT_EQ(p.result, 0) << c.query << "\n" << p.err;
    // Only the end is compared, because characters that the scanner echoes, such as double quotes,
    // come before the message.
    EXPECT_TRUE(p.out.ends_with("\nquery parsed successfully\n")) << c.query;
    EXPECT_EQ(dump_model(), c.model) << c.query;
  }
}

struct ErrorCase {
  std::string query;
  std::string token;  // the token text that the message names
  bool reduced;       // the success message came before the error
  std::string model;
};

TEST(QueryGrammar, SyntaxErrorsKeepWhatTheActionsRecorded) {
  // The order matters: the empty query expects the table "s" left by the case before it.
  const std::vector<ErrorCase> cases = {
      {"select a from s", "", false, "T=~ rng=a ali=|s ref= cond=''"},
      {"select a from s where a>-1", "-", false, "T=~ rng=a ali=|s ref=a cond='~>'"},
      {"select a from s where a>''", "'", false, "T=~ rng=a ali=|s ref=a cond='~>\"'"},
      {"select a from s where a>1 b", "b", true, "T=~ rng=a ali=|s ref=a 1 cond='~>~'"},
      {"select a from s where a>1 or", "", false, "T=~ rng=a ali=|s ref=a 1 cond='~>~' '|' ''"},
      {"select a from s where a", "", false, "T=~ rng=a ali=|s ref=a cond='~'"},
      // The source of the previous query stays in ali_list[0].
      {"", "", false, "T= rng= ali=|s ref= cond=''"},
  };
  for (const ErrorCase& c : cases) {
    // Read before the parse, because the line count runs on from query to query and the message
    // shows its current value.
    const int32_t lines = query_line_count;
    const Parse p = parse(c.query);
    EXPECT_EQ(p.result, 1) << c.query;
    EXPECT_EQ(p.err, "Error in " + std::to_string(lines) + " and error is parse error\n check " + c.token + " ")
        << c.query;
    // In "a>1 b" the query is complete before the stray "b" is met, so the success message is
    // printed and the result is still 1.
    EXPECT_EQ(p.out, c.reduced ? "\nquery parsed successfully\n" : "") << c.query;
    EXPECT_EQ(dump_model(), c.model) << c.query;
  }
}

TEST(QueryGrammar, MessageCountsTheNewlinesScannedSinceLoad) {
  const int32_t lines = query_line_count;
  const Parse p = parse("select a\nfrom s\nwhere");
  // Two newlines are scanned before the text ends, hence + 2. The error is at the end, so the
  // token is empty and two blanks meet.
  EXPECT_EQ(p.err, "Error in " + std::to_string(lines + 2) + " and error is parse error\n check  ");
}

TEST(QueryGrammar, NextQueryAfterAnErrorMidTextSeesOnlyItsOwnText) {
  // The parse stops at ")" and leaves the rest unread; none of it may run into the next query.
  EXPECT_EQ(parse("select a from s where ) b c d e f").result, 1);
  const Parse p = parse("select z from t where z<9");
  EXPECT_EQ(p.result, 0) << p.err;
  EXPECT_EQ(dump_model(), "T=~ rng=z ali=|t ref=z 9 cond='~<~'");
}

TEST(QueryGrammar, ListsFromALongerEarlierQueryAreReusedUpToTheCounts) {
  // Leaves three select names, three aliases and six condition operands behind. The shorter query
  // lowers the counts, and the older entries beyond them must not appear in its model.
  parse("select a, b, c from s1 x, s2 y, s3 z where a>1 or b>2 or c>3");
  const Parse p = parse("select q from s where q>1");
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(dump_model(), "T=~ rng=q ali=|s ref=q 1 cond='~>~'");
  EXPECT_GE(rng_list.size(), 2u);
  EXPECT_GE(ref_list.size(), 2u);
}

// Each level adds one "(" and one ")" around the same comparison: depth 2 gives "((a>1))".
std::string nested(int depth) {
  return "select a from s where " + std::string(depth, '(') + "a>1" + std::string(depth, ')');
}

TEST(QueryGrammar, StackGrowsForDeepNestingUpToItsLimit) {
  const Parse deep = parse(nested(1000));
  EXPECT_EQ(deep.result, 0) << deep.err;
  // 1000 opening entries, one comparison and 1000 closing ones make 2001 entries, so the last
  // index is 2000.
  EXPECT_EQ(cond_last, 2000);

  const int32_t lines = query_line_count;
  // Past the limit the parser gives up while still reading opening parentheses, so the message
  // names "(" and the result is 2, not the 1 of a syntax error.
  const Parse too_deep = parse(nested(6000));
  EXPECT_EQ(too_deep.result, 2);
  EXPECT_EQ(too_deep.err, "Error in " + std::to_string(lines) + " and error is parser stack overflow\n check ( ");
}

}  // namespace
