/*
 * Checks how automation strings are allocated, measured and freed. The length is read through the
 * API and also straight from the memory in front of the characters, so the layout is tested as
 * well as the functions. Character and byte lengths are compared for wide and narrow sources, with
 * and without a source text. Outside Windows a count of live strings shows that each allocation is
 * matched by its release.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/automation.h"
#include "tests/platform/ole_text.h"
#if !defined(_WIN32)
#include "platform/linux/automation_census.h"
#endif

namespace {

// Reads the four bytes in front of the first character, where an automation string keeps its byte
// length. The string must not be null.
std::uint32_t stored_length(BSTR bstr) {
  std::uint32_t length;
  std::memcpy(&length, reinterpret_cast<const char*>(bstr) - sizeof length, sizeof length);
  return length;
}

TEST(AutomationString, CopiesCharactersAndStoresByteLengthInFront) {
  for (const char* text : {"", "abc", "a longer text with blanks"}) {
    const OleString source = ole(text);
    BSTR bstr = SysAllocString(source.c_str());
    ASSERT_NE(bstr, nullptr) << text;
    EXPECT_EQ(text_of(bstr), source);
    EXPECT_EQ(SysStringLen(bstr), source.size());
    EXPECT_EQ(SysStringByteLen(bstr), 2 * source.size());
    EXPECT_EQ(stored_length(bstr), 2 * source.size());
    EXPECT_EQ(bstr[source.size()], 0) << "terminating zero character";
    SysFreeString(bstr);
  }
}

TEST(AutomationString, LengthAllocationKeepsEmbeddedZerosAndAcceptsNullSource) {
  // The explicit 5 keeps the zero inside the source; copying 4 characters then gives a, b, zero,
  // c.
  const OleString source = ole(std::string("ab\0cd", 5));
  BSTR copy = SysAllocStringLen(source.c_str(), 4);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(text_of(copy), source.substr(0, 4));
  EXPECT_EQ(copy[4], 0);
  SysFreeString(copy);

  BSTR blank = SysAllocStringLen(nullptr, 7);
  ASSERT_NE(blank, nullptr);
  // Without a source the characters have no promised value, so just the lengths and the terminator
  // are checked.
  EXPECT_EQ(SysStringLen(blank), 7u);
  EXPECT_EQ(SysStringByteLen(blank), 14u);
  EXPECT_EQ(blank[7], 0);
  SysFreeString(blank);
}

TEST(AutomationString, ByteLengthStringKeepsNarrowBytesUnconverted) {
  const char bytes[] = "a\x80\xff;z";
  BSTR bstr = SysAllocStringByteLen(bytes, 5);
  ASSERT_NE(bstr, nullptr);
  EXPECT_EQ(SysStringByteLen(bstr), 5u);
  // Five bytes hold two whole 16-bit characters; the odd byte shows in the byte length only.
  EXPECT_EQ(SysStringLen(bstr), 2u);
  EXPECT_EQ(stored_length(bstr), 5u);
  const char* stored = reinterpret_cast<const char*>(bstr);
  EXPECT_EQ(std::string(stored, 5), std::string(bytes, 5));
  EXPECT_EQ(stored[5], '\0') << "the bytes read as a narrow NUL-terminated text";
  EXPECT_STREQ(stored, bytes);
  SysFreeString(bstr);

  BSTR even = SysAllocStringByteLen("ab", 2);
  // Two bytes fill one character, so the terminator is the character at index 1.
  EXPECT_EQ(even[1], 0) << "terminating zero character";
  SysFreeString(even);

  BSTR blank = SysAllocStringByteLen(nullptr, 3);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(SysStringByteLen(blank), 3u);
  SysFreeString(blank);
}

TEST(AutomationString, NullStringsAreEmptyAndFreeingThemIsHarmless) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
}

#if !defined(_WIN32)
TEST(AutomationString, CensusCountsLiveStrings) {
  // Other strings may be alive already, so the counts are compared with this one and not with
  // zero.
  const auto before = automation_census::live_strings();
  BSTR first = SysAllocStringByteLen("x", 1);
  BSTR second = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(automation_census::live_strings(), before + 2);
  SysFreeString(first);
  SysFreeString(second);
  // Freeing null must not lower the count, or the last comparison would come out one short.
  SysFreeString(nullptr);
  EXPECT_EQ(automation_census::live_strings(), before);
}
#endif

}  // namespace
