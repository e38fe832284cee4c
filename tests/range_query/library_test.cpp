// Queries through the loaded Vandor library, called by name as the host
// does, with the fake host's callbacks registered (stdcall on Windows).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "include/vandor.h"
#include "tests/range_query/captured_output.h"
#include "tests/range_query/fake_host.h"
#include "tests/support/dynamic_library.h"

namespace {

struct Vandor {
  DynamicLibrary library{VANDOR_PATH};
  decltype(&KSTR_Set_GetAddress_Func) set_address_func =
      library.function<decltype(&KSTR_Set_GetAddress_Func)>("KSTR_Set_GetAddress_Func");
  decltype(&KSTR_Set_Eval_String_Func) set_eval_func =
      library.function<decltype(&KSTR_Set_Eval_String_Func)>("KSTR_Set_Eval_String_Func");
  decltype(&KSTR_setAddrResult) set_addr_result = library.function<decltype(&KSTR_setAddrResult)>("KSTR_setAddrResult");
  decltype(&KSTR_setEvalResult) set_eval_result = library.function<decltype(&KSTR_setEvalResult)>("KSTR_setEvalResult");
  decltype(&KSTR_query_range) query_range = library.function<decltype(&KSTR_query_range)>("KSTR_query_range");
};

Vandor& vandor() {
  static Vandor loaded;
  return loaded;
}

class VandorLibraryTest : public testing::Test {
 protected:
  VandorLibraryTest() : host({vandor().set_addr_result, vandor().set_eval_result}) {
    host.add_column("Qty", "Sheet1", "B", 2, {12, 8, 15, 20, 11});
    host.add_column("Price", "Sheet1", "D", 2, {3, 4, 6, 2, 1});
  }

  void register_host() {
    EXPECT_EQ(vandor().set_address_func(FakeHost::address_callback()), 1);
    EXPECT_EQ(vandor().set_eval_func(FakeHost::eval_callback()), 1);
  }

  // The returned length and the buffer's text, which must agree.
  std::string query(const std::string& text) {
    std::vector<char> result(4096, 'x');
    CapturedOutput output;
    const int32_t length = vandor().query_range(text.c_str(), result.data());
    out = output.out();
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
  char result[8] = "keep";
  EXPECT_EQ(vandor().query_range("select Qty from Sheet1 where Qty>10", result), -1);
  EXPECT_EQ(vandor().set_address_func(FakeHost::address_callback()), 1);
  EXPECT_EQ(vandor().query_range("select Qty from Sheet1 where Qty>10", result), -1);
  EXPECT_STREQ(result, "keep");
  EXPECT_TRUE(host.address_calls.empty());

  register_host();
  host.stay_silent_on_evaluation(true);
  EXPECT_EQ(query("select Qty from Sheet1 where Qty>10"), "");
  EXPECT_EQ(host.evaluations.size(), 5u);
}

TEST_F(VandorLibraryTest, WorkedExample) {
  register_host();
  EXPECT_EQ(query("select Price from Sheet1 where Qty>10 and Price<5"), "Sheet1!D2,Sheet1!D5:D6");
  const std::vector<AddressCall> calls = {{"", "Sheet1", "Qty", 4},
                                          {"", "Sheet1", "10", 3},
                                          {"", "Sheet1", "Price", 6},
                                          {"", "Sheet1", "5", 2},
                                          {"", "Sheet1", "Price", 6}};
  EXPECT_EQ(host.address_calls, calls);
  EXPECT_EQ(host.evaluations.size(), 10u);
  EXPECT_TRUE(out.ends_with("\n\nMain result is Sheet1!D2,Sheet1!D5:D6\n")) << out;
}

TEST_F(VandorLibraryTest, UnansweredLookupsLeaveTheSelectListLiteral) {
  register_host();
  EXPECT_EQ(query("select a, (b) from Sheet1 where x>1"), "a,(b)");
  EXPECT_EQ(host.address_calls.size(), 4u);
}

TEST_F(VandorLibraryTest, AddressStoredOutsideACallbackChangesNoQuery) {
  register_host();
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
  EXPECT_EQ(host.evaluations, (std::vector<std::string>{"Qty>10"}));
}

}  // namespace
