// A test fixture for the exports of the built Tessary: the library is loaded
// once per test suite by its path (TESSARY_PATH, a compile definition of the
// test program) and its exports are found by name, as the host finds them,
// with the types that tessary.h declares.
#ifndef TESTS_SUPPORT_TESSARY_LIBRARY_TEST_H
#define TESTS_SUPPORT_TESSARY_LIBRARY_TEST_H

#include <gtest/gtest.h>

#include "tessary.h"
#include "tests/support/dynamic_library.h"

class TessaryLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { library = new DynamicLibrary(TESSARY_PATH); }
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
  }

  // The export `name`, reported as a failure when the library lacks it.
  template <typename Function>
  static Function get(const char* name) {
    EXPECT_TRUE(library->loaded()) << library->error();
    const auto function = library->function<Function>(name);
    EXPECT_NE(function, nullptr) << name;
    return function;
  }

  static inline DynamicLibrary* library = nullptr;
};

// The export `name` of the suite's library, typed as tessary.h declares it;
// TESSARY_EXPORT_OF finds it in another loaded copy.
#define TESSARY_EXPORT(name) get<decltype(&name)>(#name)
#define TESSARY_EXPORT_OF(library, name) (library).function<decltype(&name)>(#name)

#endif  // TESTS_SUPPORT_TESSARY_LIBRARY_TEST_H
