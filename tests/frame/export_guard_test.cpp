/*
 * Checks that guard_export hands through a callable's result and answers -1 for whatever it
 * throws.
 */
#include "frame/export_guard.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

TEST(GuardExport, PassesResultsAndTurnsEveryExceptionIntoMinusOne) {
  EXPECT_EQ(guard_export([] { return 7; }), 7);
  EXPECT_EQ(guard_export([]() -> int32_t { throw std::bad_alloc(); }), -1);
  // substr(3) on two characters throws std::out_of_range.
  EXPECT_EQ(guard_export([]() -> int32_t { return static_cast<int32_t>(std::string("ab").substr(3).size()); }), -1);
  EXPECT_EQ(guard_export([]() -> int32_t { throw std::runtime_error("query"); }), -1);
  // An int does not derive from std::exception, so catching that type alone would miss it.
  EXPECT_EQ(guard_export([]() -> int32_t { throw 5; }), -1);
  EXPECT_EQ(guard_export([]() -> int32_t { throw "Exception....!!!"; }), -1);
}

}  // namespace
