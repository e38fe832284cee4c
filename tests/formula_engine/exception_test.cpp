/*
 * Checks that throw_exception carries its code and a text built from file, function and line, and
 * that guard_export turns such an exception into the result -1.
 */
#include "formula_engine/exception.h"

#include <gtest/gtest.h>

#include "frame/export_guard.h"

namespace {

TEST(ThrowException, FormatsFileFunctionAndLine) {
  try {
    throw_exception(ERR_NAME_TOO_LONG, "df_analysis/df_constructors.cpp", "", 42);
    FAIL() << "throw_exception returned";
  } catch (const Exception& e) {
    EXPECT_EQ(e.code, 5002);
    // The empty function name leaves its place blank.
    EXPECT_STREQ(e.text, "file: df_analysis/df_constructors.cpp  fn:   line: 42");
  }
}

TEST(ThrowException, AnExceptionLeavesAnExportAsMinusOne) {
  EXPECT_EQ(guard_export([]() -> int32_t { throw_exception(ERR_NULL_ARGUMENT, "f", "", 1); }), -1);
}

}  // namespace
