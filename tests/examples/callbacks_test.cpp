// The host's two callbacks, called the way Vandor calls them: automation
// strings converted from ANSI whose length counts a final zero character.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "examples/host_sim/callbacks.h"
#include "platform/automation.h"
#include "platform/code_page.h"
#include "tests/support/captured_output.h"

namespace host_sim {
namespace {

// Empty until store_address runs, so a lookup that brings no callback at all stays distinct from
// one that answers with an empty text.
std::optional<std::string> address_answer;
// Keeps one entry per callback, so that a missing or repeated answer shows in the size.
std::vector<int32_t> answers;

int32_t KSTR_CALL store_address(const char* address) {
  address_answer = address;
  return 1;
}

int32_t KSTR_CALL store_answer(int32_t answer) {
  answers.push_back(answer);
  return 1;
}

// An argument as Vandor makes it: the UTF-16 of the ANSI text, NUL included.
class VandorText {
 public:
  // A source length of -1 makes the conversion count the final zero: "Qty" gives 4 units, and the
  // string's own length is then 4, not 3.
  explicit VandorText(const char* text) {
    int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    bstr_ = SysAllocStringLen(nullptr, static_cast<UINT>(units));
    MultiByteToWideChar(CP_ACP, 0, text, -1, bstr_, units);
  }
  ~VandorText() { SysFreeString(bstr_); }
  // A copy would free the same string a second time.
  VandorText(const VandorText&) = delete;
  VandorText& operator=(const VandorText&) = delete;
  operator BSTR() const { return bstr_; }

 private:
  BSTR bstr_ = nullptr;
};

class HostCallbacks : public ::testing::Test {
 protected:
  HostCallbacks() : sheet_("Book1", "Sheet1") {
    sheet_.read_csv("Item,Qty,caf\xE9\nApples,12,1\nPears,8,2\n");
    serve_queries(sheet_, &store_address, &store_answer);
    address_answer.reset();
    answers.clear();
  }

  // Clears the last answer first, so an earlier lookup cannot pass for this one. The arguments
  // live until the callback has returned, and the callback's printed trace is kept for the test to
  // compare.
  std::optional<std::string> look_up(const char* workbook, const char* sheet, const char* name) {
    address_answer.reset();
    VandorText w(workbook), s(sheet), n(name);
    CapturedOutput output;
    address_callback()(w, s, n);
    trace_ = output.out();
    return address_answer;
  }

  // Returns -99 unless exactly one answer arrived, a value that neither a true nor a false formula
  // gives.
  int32_t evaluate(const char* formula) {
    answers.clear();
    VandorText f(formula);
    CapturedOutput output;
    eval_callback()(f);
    trace_ = output.out();
    return answers.size() == 1 ? answers[0] : -99;
  }

  Sheet sheet_;
  std::string trace_;
};

TEST_F(HostCallbacks, AnswersTheColumnsOfItsSheetOnly) {
  EXPECT_EQ(look_up("", "Sheet1", "Qty"), "Sheet1!$B$2:$B$3");
  EXPECT_EQ(trace_, "    host address(\"\", \"Sheet1\", \"Qty\") -> \"Sheet1!$B$2:$B$3\"\n");
  EXPECT_EQ(look_up("book1", "", "item"), "Sheet1!$A$2:$A$3");
  EXPECT_EQ(look_up("", "Sheet1", "caf\xE9"), "Sheet1!$C$2:$C$3");
  // A name that is no column, a foreign sheet and a foreign workbook each leave the answer unset.
  // The trace checked after the loop is that of the last lookup.
  for (auto [workbook, sheet, name] : {std::tuple{"", "Sheet1", "10"}, {"", "Sheet2", "Qty"}, {"Book2", "", "Qty"}})
    EXPECT_EQ(look_up(workbook, sheet, name), std::nullopt) << workbook << " " << sheet << " " << name;
  EXPECT_EQ(trace_, "    host address(\"Book2\", \"\", \"Qty\") -> no answer\n");
}

TEST_F(HostCallbacks, AnswersOneForATrueFormulaOnly) {
  EXPECT_EQ(evaluate("Sheet1!B2>10"), 1);
  EXPECT_EQ(trace_, "    host eval(\"Sheet1!B2>10\") -> 1\n");
  EXPECT_EQ(evaluate("Sheet1!B3>10"), 0);
  // The value 12 is not the logical TRUE, so the answer is 0 and the trace adds the value in
  // parentheses.
  EXPECT_EQ(evaluate("Sheet1!B2"), 0);
  EXPECT_EQ(trace_, "    host eval(\"Sheet1!B2\") -> 0 (12)\n");
  EXPECT_EQ(evaluate("Qty>10"), 0);
  EXPECT_EQ(trace_, "    host eval(\"Qty>10\") -> 0 (#NAME?)\n");
  // The trace escapes the quotes and the byte 0x80, while the comparison with "Apples" is plainly
  // false.
  EXPECT_EQ(evaluate("Sheet1!A2=\"\x80\""), 0);
  EXPECT_EQ(trace_, "    host eval(\"Sheet1!A2=\\\"\\x80\\\"\") -> 0\n");
}

}  // namespace
}  // namespace host_sim
