// KSTR_ResolveFormula called by name in the built library, with the
// formulas and range items registered through the library's exports, as the
// host does it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tessary.h"
#include "tests/support/captured_output.h"
#include "tests/support/tessary_library_test.h"

namespace {

// Looks up four exports of the built library once per suite and drives them through plain C
// arguments. Each test registers formulas and range items, then calls resolve, which hands the
// export a buffer full of '?' and returns the code with the text found there. That makes a refused
// call visible twice: in the negative code and in a buffer that still equals untouched(). The
// tests share the library's tables, so each works in scopes of its own and adds the Sales item it
// needs.
class ResolutionLibrary : public TessaryLibraryTest {
 protected:
  static void SetUpTestSuite() {
    TessaryLibraryTest::SetUpTestSuite();
    ASSERT_TRUE(library->loaded()) << library->error();
    add_formula = TESSARY_EXPORT(KSTR_AddFormula);
    add_range_item = TESSARY_EXPORT(KSTR_AddRangeItem);
    free_range_list = TESSARY_EXPORT(KSTR_FreeRangeList);
    resolve_formula = TESSARY_EXPORT(KSTR_ResolveFormula);
    ASSERT_TRUE(add_formula && add_range_item && free_range_list && resolve_formula);
  }

  // The result, and the text in a buffer that was filled with '?' before.
  struct Answer {
    int32_t result;
    std::string text;
  };
  static Answer resolve(const char* scope, const char* call, const char* position = "7") {
    char buffer[1024];
    std::memset(buffer, '?', sizeof buffer);
    const int32_t result = resolve_formula(scope, call, position, buffer);
    // A refused call writes no terminator, so the length is capped at the buffer size; the text is
    // then 1024 question marks.
    return {result, std::string(buffer, strnlen(buffer, sizeof buffer))};
  }
  static std::string untouched() { return std::string(1024, '?'); }

  static inline decltype(&KSTR_AddFormula) add_formula = nullptr;
  static inline decltype(&KSTR_AddRangeItem) add_range_item = nullptr;
  static inline decltype(&KSTR_FreeRangeList) free_range_list = nullptr;
  static inline decltype(&KSTR_ResolveFormula) resolve_formula = nullptr;
};

TEST_F(ResolutionLibrary, ResolvesThroughTheExports) {
  // The other tests also add Sales, so the list must be emptied for the -1 below to hold in
  // whatever order they run.
  free_range_list();
  // Without a range item every resolution fails.
  EXPECT_EQ(resolve("Lib1", "f(a)").result, -1);
  EXPECT_EQ(resolve("Lib1", "f(a)").text, untouched());

  ASSERT_EQ(add_formula("Lib1", "Margin(x)", "x*2+Sales"), 0);
  ASSERT_EQ(add_formula("Lib1", "Total(y)", "y+1"), 0);
  ASSERT_EQ(add_formula("Lib1_GEN_", "Gen(x)", "x*3"), 0);
  ASSERT_EQ(add_range_item("Sales", "B", "3", "9"), 1);

  // On success the result is the text's length: A1*2+B7 gives 7. Gen belongs to a _GEN_ scope, so
  // Lib1 gets its call back as written, while lib1_gen_ has it inlined.
  const struct {
    const char* scope;
    const char* call;
    const char* position;
    int32_t result;
    const char* text;
  } cases[] = {
      {"Lib1", "Margin(A1)", "7", 7, "A1*2+B7"},
      {"Lib1", "SUM(Margin(#Sales),Total(this))", "D", 26, "SUM((B3:B9*2+DB),(Lib1+1))"},
      {"Lib1", "Gen(A1)", "7", 7, "Gen(A1)"},
      {"lib1_gen_", "Gen(A1)", "7", 4, "A1*3"},
  };
  for (const auto& c : cases) {
    const Answer answer = resolve(c.scope, c.call, c.position);
    EXPECT_EQ(answer.result, c.result) << c.call;
    EXPECT_EQ(answer.text, c.text) << c.call;
  }
}

TEST_F(ResolutionLibrary, FailuresLeaveTheBufferUntouched) {
  // Without a range item every call fails, and the -1 results below would prove nothing about
  // their own causes.
  ASSERT_EQ(add_range_item("Sales", "B", "3", "9"), 1);
  ASSERT_EQ(add_formula("Lib2", "Loop(x)", "Loop(x)+1"), 0);
  const std::string too_long_scope(252, 's');
  for (const char* call : {"Loop(1)", "f(a)b"}) {
    const Answer answer = quietly([&] { return resolve("Lib2", call); });
    EXPECT_EQ(answer.result, -1) << call;
    EXPECT_EQ(answer.text, untouched()) << call;
  }
  EXPECT_EQ(resolve(too_long_scope.c_str(), "f").result, -1);
  // The longest accepted scope has 251 characters; "this" resolves to the scope itself, so the
  // answer shows it whole.
  EXPECT_EQ(resolve(std::string(251, 's').c_str(), "this").text, std::string(251, 's'));
  EXPECT_EQ(resolve(nullptr, "f").result, -1);
  EXPECT_EQ(resolve("Lib2", nullptr).result, -1);
  EXPECT_EQ(resolve("Lib2", "f", nullptr).result, -1);
  // Called directly because resolve always supplies a buffer.
  EXPECT_EQ(resolve_formula("Lib2", "f", "7", nullptr), -1);
}

// A body of 1000 characters inlined with an argument that makes the answer
// 1023 or 1024 characters long.
TEST_F(ResolutionLibrary, AnswersOfUpTo1023Characters) {
  ASSERT_EQ(add_range_item("Sales", "B", "3", "9"), 1);
  ASSERT_EQ(add_formula("Lib3", "Pad(x)", ("x+" + std::string(998, 'b')).c_str()), 0);
  const std::string argument(24, 'a');
  // 24 characters replace x: 24 + 1 + 998 = 1023, which with the terminator fills the 1024 bytes.
  // One more character gives -2.
  const Answer exact = resolve("Lib3", ("Pad(" + argument + ")").c_str());
  EXPECT_EQ(exact.result, 1023);
  EXPECT_EQ(exact.text, argument + "+" + std::string(998, 'b'));
  const Answer over = resolve("Lib3", ("Pad(" + argument + "a)").c_str());
  EXPECT_EQ(over.result, -2);
  EXPECT_EQ(over.text, untouched());
}

}  // namespace
