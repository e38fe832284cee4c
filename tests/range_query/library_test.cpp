// Queries through the loaded Vandor library, called by name as the host
// does, with the fake host's callbacks registered (stdcall on Windows).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "include/vandor.h"
#include "tests/range_query/fake_host.h"
#include "tests/support/captured_output.h"
#include "tests/support/dynamic_library.h"

namespace {

// Loads the library once per process, looks up its five entry points by name and drives them as a
// host program would. The fixture builds a FakeHost that answers through the library's own result
// setters, and query() runs one query with its printed output captured. Registrations live in the
// library, not in the fixture, so they outlast a test; each test therefore calls register_host()
// before it relies on them. Callbacks that clear their registration or start a second query check
// what happens when the host re-enters the library during a run.
struct Vandor {
  // Must stay the first member: members are initialized in declaration order, and each pointer
  // below is looked up through it.
  DynamicLibrary library{VANDOR_PATH};
  // decltype does not evaluate its operand, so the header supplies the exact pointer type without
  // this program having to link to the function.
  decltype(&KSTR_Set_GetAddress_Func) set_address_func =
      library.function<decltype(&KSTR_Set_GetAddress_Func)>("KSTR_Set_GetAddress_Func");
  decltype(&KSTR_Set_Eval_String_Func) set_eval_func =
      library.function<decltype(&KSTR_Set_Eval_String_Func)>("KSTR_Set_Eval_String_Func");
  decltype(&KSTR_setAddrResult) set_addr_result = library.function<decltype(&KSTR_setAddrResult)>("KSTR_setAddrResult");
  decltype(&KSTR_setEvalResult) set_eval_result = library.function<decltype(&KSTR_setEvalResult)>("KSTR_setEvalResult");
  decltype(&KSTR_query_range) query_range = library.function<decltype(&KSTR_query_range)>("KSTR_query_range");
};

// The static is built on the first call and kept until the process ends, so all tests share one
// library and whatever state it holds.
Vandor& vandor() {
  static Vandor loaded;
  return loaded;
}

class VandorLibraryTest : public testing::Test {
 protected:
  VandorLibraryTest() : host({vandor().set_addr_result, vandor().set_eval_result}) {
    // Five values from row 2 on fill B2:B6 and, for Price, D2:D6. Qty>10 holds in rows 2, 4, 5 and
    // 6, Price<5 in rows 2, 3, 5 and 6, so both hold in rows 2, 5 and 6.
    host.add_column("Qty", "Sheet1", "B", 2, {12, 8, 15, 20, 11});
    host.add_column("Price", "Sheet1", "D", 2, {3, 4, 6, 2, 1});
  }

  void register_host() {
    EXPECT_EQ(vandor().set_address_func(FakeHost::address_callback()), 1);
    EXPECT_EQ(vandor().set_eval_func(FakeHost::eval_callback()), 1);
  }

  // The returned length and the buffer's text, which must agree.
  std::string query(const std::string& text) {
    // Filled with 'x' rather than zeros, so a terminator found later was written by the query.
    std::vector<char> result(4096, 'x');
    CapturedOutput output;
    const int32_t length = vandor().query_range(text.c_str(), result.data());
    // Reading the output also ends the capture, so a failure message from the check below reaches
    // the normal test output.
    out = output.out();
    // A failed query that emptied its buffer thus reads "-1:", which no test can mistake for an
    // empty answer of length 0.
    if (length < 0) return "-1:" + std::string(result.data());
    EXPECT_EQ(static_cast<size_t>(length), std::strlen(result.data()));
    return result.data();
  }

  FakeHost host;
  std::string out;
};

// Runs first: the library is fresh.
TEST_F(VandorLibraryTest, FreshLibraryNeedsBothCallbacksAndCountsUnansweredEvaluationsFalse) {
  ASSERT_TRUE(vandor().library.loaded()) << vandor().library.error();
  // The text stays in place only if a refused query writes nothing, not even a terminator.
  char result[8] = "keep";
  EXPECT_EQ(vandor().query_range("select Qty from Sheet1 where Qty>10", result), -1);
  EXPECT_EQ(vandor().set_address_func(FakeHost::address_callback()), 1);
  EXPECT_EQ(vandor().query_range("select Qty from Sheet1 where Qty>10", result), -1);
  EXPECT_STREQ(result, "keep");
  EXPECT_TRUE(host.address_calls.empty());

  register_host();
  host.stay_silent_on_evaluation(true);
  EXPECT_EQ(query("select Qty from Sheet1 where Qty>10"), "");
  // One condition over the five rows of Qty makes five evaluations; none is answered, so no row is
  // selected.
  EXPECT_EQ(host.evaluations.size(), 5u);
}

TEST_F(VandorLibraryTest, WorkedExample) {
  register_host();
  EXPECT_EQ(query("select Price from Sheet1 where Qty>10 and Price<5"), "Sheet1!D2,Sheet1!D5:D6");
  // Condition operands come first, from left to right, then the select items, which is why Price
  // is looked up twice. The last number is the name's length plus one: 4 for Qty, 6 for Price.
  const std::vector<AddressCall> calls = {{"", "Sheet1", "Qty", 4},
                                          {"", "Sheet1", "10", 3},
                                          {"", "Sheet1", "Price", 6},
                                          {"", "Sheet1", "5", 2},
                                          {"", "Sheet1", "Price", 6}};
  EXPECT_EQ(host.address_calls, calls);
  // Two comparisons for each of five rows.
  EXPECT_EQ(host.evaluations.size(), 10u);
  EXPECT_TRUE(out.ends_with("\n\nMain result is Sheet1!D2,Sheet1!D5:D6\n")) << out;
}

TEST_F(VandorLibraryTest, UnansweredLookupsLeaveTheSelectListLiteral) {
  register_host();
  EXPECT_EQ(query("select a, (b) from Sheet1 where x>1"), "a,(b)");
  // Two condition operands and two select items.
  EXPECT_EQ(host.address_calls.size(), 4u);
}

TEST_F(VandorLibraryTest, AddressStoredOutsideACallbackChangesNoQuery) {
  register_host();
  // If this stored text survived into the query, the unanswered k would take it and come out as an
  // address instead of "k".
  vandor().set_addr_result("Sheet1!$A$1:$A$3");
  EXPECT_EQ(query("select k from Sheet1 where Qty>10"), "k");
}

TEST_F(VandorLibraryTest, AnswerWithoutSheetPartFailsTheQuery) {
  register_host();
  host.answer_address("bad", "$B$2:$B$9");
  EXPECT_EQ(query("select Price from Sheet1 where bad>1"), "-1:");
}

// A second address lookup that answers every name with a null text.
std::vector<std::string> null_answered;

// Unlike a silent host this one does call the setter, but with null; the name must then be treated
// as unresolved.
void KSTR_CALL answer_null(BSTR, BSTR, BSTR name) {
  null_answered.push_back(narrow(name));
  vandor().set_addr_result(nullptr);
}

TEST_F(VandorLibraryTest, NewCallbackServesTheNextQueryAndTheOtherStays) {
  register_host();
  EXPECT_EQ(vandor().set_address_func(&answer_null), 1);
  EXPECT_EQ(query("select Price from Sheet1 where Qty>10"), "Price");
  EXPECT_EQ(null_answered, (std::vector<std::string>{"Qty", "10", "Price"}));
  EXPECT_TRUE(host.address_calls.empty());
  // With no column resolved there are no rows to walk, so the condition is evaluated once, with
  // its names left as written.
  EXPECT_EQ(host.evaluations, (std::vector<std::string>{"Qty>10"}));
}

constexpr const char* worked_query = "select Price from Sheet1 where Qty>10 and Price<5";
constexpr const char* worked_answer = "Sheet1!D2,Sheet1!D5:D6";

// Callbacks that answer as the fake host does and then clear their own
// registration, as a host may do at any time.
void KSTR_CALL look_up_then_clear(BSTR book, BSTR sheet, BSTR name) {
  // The answer is delivered before the registration goes, so the query fails because of the
  // cleared callback and not for lack of an answer.
  FakeHost::address_callback()(book, sheet, name);
  vandor().set_address_func(nullptr);
}

void KSTR_CALL evaluate_then_clear(BSTR formula) {
  FakeHost::eval_callback()(formula);
  vandor().set_eval_func(nullptr);
}

TEST_F(VandorLibraryTest, AddressCallbackClearedDuringAQueryEndsItAndTheNextQueryRuns) {
  register_host();
  vandor().set_address_func(&look_up_then_clear);
  EXPECT_EQ(query(worked_query), "-1:");
  // The query stops after the first of its five lookups, before any evaluation.
  EXPECT_EQ(host.address_calls.size(), 1u);
  EXPECT_TRUE(host.evaluations.empty());

  host.address_calls.clear();
  register_host();
  EXPECT_EQ(query(worked_query), worked_answer);
  EXPECT_EQ(host.address_calls.size(), 5u);
}

TEST_F(VandorLibraryTest, EvaluationCallbackClearedDuringAQueryEndsItAndTheNextQueryRuns) {
  register_host();
  vandor().set_eval_func(&evaluate_then_clear);
  EXPECT_EQ(query(worked_query), "-1:");
  // All five lookups are done by now; the run ends after the first of ten evaluations.
  EXPECT_EQ(host.address_calls.size(), 5u);
  EXPECT_EQ(host.evaluations.size(), 1u);

  host.evaluations.clear();
  register_host();
  EXPECT_EQ(query(worked_query), worked_answer);
  EXPECT_EQ(host.evaluations.size(), 10u);
}

// A host that starts another query from inside each callback, once it has
// answered: every such query is refused and leaves its buffer alone.
std::vector<int32_t> nested_results;

void start_nested_query() {
  char buffer[] = "untouched";
  nested_results.push_back(vandor().query_range("select Qty from Sheet1 where Qty>10", buffer));
  EXPECT_STREQ(buffer, "untouched");
}

void KSTR_CALL look_up_then_query(BSTR book, BSTR sheet, BSTR name) {
  FakeHost::address_callback()(book, sheet, name);
  start_nested_query();
}

void KSTR_CALL evaluate_then_query(BSTR formula) {
  FakeHost::eval_callback()(formula);
  start_nested_query();
}

TEST_F(VandorLibraryTest, QueryStartedInsideACallbackIsRefusedAndTheRunningOneGoesOn) {
  register_host();
  // A run without nesting gives the output, lookups and evaluations that the nested runs must
  // reproduce exactly.
  ASSERT_EQ(query(worked_query), worked_answer);
  const std::string printed_alone = out;
  const std::vector<AddressCall> address_calls = host.address_calls;
  const std::vector<std::string> evaluations = host.evaluations;

  // Each row nests from one callback only. The counts are the callback's calls in the worked
  // query: five lookups, ten evaluations.
  const struct {
    KstrGetAddressFunc address;
    KstrEvalStringFunc eval;
    size_t nested_queries;
  } hosts[] = {{&look_up_then_query, FakeHost::eval_callback(), 5},
               {FakeHost::address_callback(), &evaluate_then_query, 10}};
  for (const auto& nesting : hosts) {
    host.address_calls.clear();
    host.evaluations.clear();
    nested_results.clear();
    vandor().set_address_func(nesting.address);
    vandor().set_eval_func(nesting.eval);
    EXPECT_EQ(query(worked_query), worked_answer);
    // Equal output also shows that the refused queries print nothing of their own.
    EXPECT_EQ(out, printed_alone);
    EXPECT_EQ(host.address_calls, address_calls);
    EXPECT_EQ(host.evaluations, evaluations);
    EXPECT_EQ(nested_results, std::vector<int32_t>(nesting.nested_queries, -1));
  }

  // The refusals must not outlast the run: with the plain callbacks back, rows 2 and 4 to 6 are
  // found.
  register_host();
  EXPECT_EQ(query("select Qty from Sheet1 where Qty>10"), "Sheet1!B2,Sheet1!B4:B6");
}

}  // namespace
