// The dependency exports called by name in the built library, as the host
// calls them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tessary.h"
#include "tests/support/tessary_library_test.h"

namespace {

class DependenciesLibrary : public TessaryLibraryTest {};

// The host's whole path in one test: formulas first, then the analysis over both scopes, then
// range items, which the listings look up at call time and so may come after the analysis.
TEST_F(DependenciesLibrary, AnalyseAndListThroughTheExports) {
  ASSERT_TRUE(library->loaded()) << library->error();
  const auto add_formula = TESSARY_EXPORT(KSTR_AddFormula);
  const auto add_range_item = TESSARY_EXPORT(KSTR_AddRangeItem);
  const auto analyse = TESSARY_EXPORT(KSTR_DoDependencyAnalysis);
  const auto dependencies = TESSARY_EXPORT(KSTR_GetDependencies);
  // Stops the test here when a name was not resolved, as the next lines call through these
  // pointers.
  ASSERT_TRUE(add_formula && add_range_item && analyse && dependencies);

  ASSERT_EQ(add_formula("Book1", "r", nullptr), 0);
  ASSERT_EQ(add_formula("Book1", "s(p)", nullptr), 0);
  ASSERT_EQ(add_formula("Book1", "f(x)", "SUM(#r)+r+s(x)"), 0);
  ASSERT_EQ(add_formula("Book1", "g", "f(2)*f(3)"), 0);
  // A chain of formulas far longer than a machine stack could follow.
  const int chain = 100000;
  for (int i = 0; i < chain; ++i) {
    // Each body names the next formula, and the last names s(4), so c0 reaches its one reference
    // 100,000 formulas down.
    const std::string next = i + 1 < chain ? "c" + std::to_string(i + 1) + "+1" : "s(4)";
    ASSERT_EQ(add_formula("Book2", ("c" + std::to_string(i)).c_str(), next.c_str()), 0);
  }
  // The leaf may be registered after the bodies that name it, but it must be there before the
  // analysis.
  ASSERT_EQ(add_formula("Book2", "s(p)", nullptr), 0);
  EXPECT_EQ(analyse(), 1);

  char buffer[1024];
  EXPECT_EQ(dependencies("Book1", "f(7)", buffer), 5);
  EXPECT_STREQ(buffer, "ERROR");
  ASSERT_EQ(add_range_item("r", "B", "2", "10"), 1);
  ASSERT_EQ(add_range_item("s(7)", "5", "C", "D"), 1);
  ASSERT_EQ(add_range_item("s(x)", "E", "1", "3"), 1);
  ASSERT_EQ(add_range_item("s(4)", "F", "1", "3"), 1);
  // x takes 7, so s(x) finds the item s(7), a plain cell giving 5; #r gives B2:B10 and also covers
  // the plain r.
  EXPECT_EQ(dependencies("book1", "F(7)", buffer), 9);
  EXPECT_STREQ(buffer, "5;B2:B10;");
  // g inlines f with x left as written, so the item s(x) answers with E and neither 2 nor 3 plays
  // a part.
  EXPECT_EQ(dependencies("Book1", "g", buffer), 9);
  EXPECT_STREQ(buffer, "E;B2:B10;");
  EXPECT_EQ(dependencies("Book2", "c0", buffer), 2);
  EXPECT_STREQ(buffer, "F;");
  EXPECT_EQ(dependencies("Book1", "h", buffer), 0);
  EXPECT_EQ(dependencies(nullptr, "f", buffer), -1);
  EXPECT_EQ(dependencies("Book1", nullptr, buffer), -1);
}

}  // namespace
