// Shared by the tests of the formula table: each test starts with an empty
// formula table and range item list, and registers through add_formula.
#ifndef TESTS_FORMULA_ENGINE_TABLE_FIXTURE_H
#define TESTS_FORMULA_ENGINE_TABLE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "formula_engine/engine_state.h"
#include "formula_engine/exception.h"
#include "formula_engine/syntax/parse.h"
#include "tests/support/captured_output.h"

class EmptyTables : public ::testing::Test {
 protected:
  void SetUp() override {
    formula_list.clear();
    range_item_list.clear();
  }
  void TearDown() override {
    formula_list.clear();
    range_item_list.clear();
  }
};

// The code of the Exception that work throws, or 0 when it throws none.
template <typename Work>
int32_t exception_code(Work&& work) {
  try {
    work();
  } catch (const Exception& e) {
    return e.code;
  }
  return 0;
}

inline ExpressionPtr body_tree(const char* text) { return StringToExpression(text); }
inline ExpressionPtr call_tree(const char* text) { return StringToMacroExpression(text); }

#endif  // TESTS_FORMULA_ENGINE_TABLE_FIXTURE_H
