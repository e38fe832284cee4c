// Live automation strings, where a test can observe them: the Linux layer
// counts them; the system's allocator does not say, so there the counting
// checks are left out and the other checks of a test still run.
#ifndef TESTS_PLATFORM_STRING_CENSUS_H
#define TESTS_PLATFORM_STRING_CENSUS_H

#include <gtest/gtest.h>

#include <cstdint>

#if !defined(_WIN32)
#include "platform/linux/automation_census.h"
#endif

class StringCensus {
 public:
  StringCensus() : start_(count()) {}

  // Checks that `change` more strings are live than when the census began.
  void expect_change(std::int64_t change, const char* what) const {
#if !defined(_WIN32)
    EXPECT_EQ(count() - start_, change) << what;
#else
    (void)change;
    (void)what;
#endif
  }

 private:
  static std::int64_t count() {
#if !defined(_WIN32)
    return automation_census::live_strings();
#else
    return 0;
#endif
  }

  std::int64_t start_;
};

#endif  // TESTS_PLATFORM_STRING_CENSUS_H
