// Test-only query of the Linux automation strings: how many strings that
// this copy of the platform layer allocated are still live, counting every
// release made through this copy. A string allocated through one copy and
// released through another (a test program and a library each link their
// own) is counted by both in different directions, so compare counts only
// where one copy does both.
#ifndef PLATFORM_LINUX_AUTOMATION_CENSUS_H
#define PLATFORM_LINUX_AUTOMATION_CENSUS_H

#include <cstdint>

namespace automation_census {

std::int64_t live_strings();

}  // namespace automation_census

#endif  // PLATFORM_LINUX_AUTOMATION_CENSUS_H
