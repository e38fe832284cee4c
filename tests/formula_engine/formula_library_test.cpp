// The formula registration and range-item exports called by name in the
// built library, as the host calls them. The library's table is observed
// through the exports themselves: a body that does not parse answers 1 only
// when its key is not registered, and KSTR_FreeRangeList answers 0 only for
// an empty list.
#include <gtest/gtest.h>

#include <string>

#include "tessary.h"
#include "tests/support/captured_output.h"
#include "tests/support/tessary_library_test.h"

namespace {

class FormulaLibrary : public TessaryLibraryTest {};

TEST_F(FormulaLibrary, AddAndDeleteFormula) {
  const auto add = TESSARY_EXPORT(KSTR_AddFormula);
  const auto remove = TESSARY_EXPORT(KSTR_DeleteFormula);
  ASSERT_TRUE(add && remove);
  const std::string longest_generated = std::string(255, 's') + "_GEN_";
  const std::string too_long_generated = std::string(256, 's') + "_GEN_";

  const struct {
    const char* scope;
    const char* definition;
    const char* body;
    int32_t result;
  } calls[] = {
      {"Book1", "f(x)", "x+", 1},  // does not parse: nothing registered
      {"Book1", "f(x)", "x+1", 0},
      {"BOOK1", "F ( y )", "y+", 0},  // registered already: the body is not parsed
      {"Book1_GEN_", "f", "x+", 1},   // generated: the old f goes, the new body fails
      {"Book1", "f", "x+", 1},        // so f is no longer registered
      {"Book1_gen_", "f", "2", 0},
      {"Book1", "f", "x+", 0},
      {"_GEN_", "g", "1", 0},  // an ordinary scope named _GEN_
      {"_GEN_", "g", "1+", 0},
      {"Book1", "e", nullptr, 0},
      {"Book1", "e", "1+", 0},
      {nullptr, "f", "1", -1},
      {"Book1", nullptr, "1", -1},
      {longest_generated.c_str(), "h", "1", 0},
      {too_long_generated.c_str(), "h", "1", -1},
  };
  for (const auto& call : calls) {
    const int32_t result = quietly([&] { return add(call.scope, call.definition, call.body); });
    EXPECT_EQ(result, call.result) << (call.scope ? call.scope : "NULL") << " "
                                   << (call.definition ? call.definition : "NULL");
  }

  EXPECT_EQ(remove("book1", "F(3)"), 1);
  EXPECT_EQ(quietly([&] { return add("Book1", "f", "x+"); }), 1);  // deleted
  EXPECT_EQ(remove("Book1", "nothing"), 1);
  EXPECT_EQ(remove(nullptr, "f"), -1);
  EXPECT_EQ(remove("Book1", nullptr), -1);
}

TEST_F(FormulaLibrary, RangeItemExports) {
  const auto add = TESSARY_EXPORT(KSTR_AddRangeItem);
  const auto free_list = TESSARY_EXPORT(KSTR_FreeRangeList);
  const auto delete_items = TESSARY_EXPORT(KSTR_DeleteRangeItems);
  ASSERT_TRUE(add && free_list && delete_items);

  EXPECT_EQ(free_list(), 0);
  EXPECT_EQ(delete_items(), 1);
  EXPECT_EQ(quietly([&] { return add("f(", "B", "2", "10"); }), 1);
  EXPECT_EQ(free_list(), 0);  // the pattern did not parse: nothing was added
  EXPECT_EQ(add("Sales", nullptr, "2", "10"), -1);
  EXPECT_EQ(free_list(), 0);

  EXPECT_EQ(add("Sales", "B", "2", "10"), 1);
  EXPECT_EQ(add("Sales", "B", "2", "10"), 1);
  EXPECT_EQ(free_list(), 1);
  EXPECT_EQ(free_list(), 0);
  EXPECT_EQ(add("Sales(North)", "5", "A", "D"), 1);
  EXPECT_EQ(delete_items(), 1);
  EXPECT_EQ(free_list(), 0);
}

}  // namespace
