/*
 * Checks the conversion of narrow text to 16-bit units by MultiByteToWideChar. The cases first
 * call it for a count alone, then with an output buffer, and cover the Windows-1252 mapping,
 * buffers that are too small and refused input. The last test joins the steps: the count sizes an
 * automation string, which the second call fills.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/automation.h"
#include "platform/code_page.h"

namespace {

TEST(CodePage, CountsUnitsWithoutOutput) {
  struct Case {
    const char* text;
    int length;
    int expected;
  };
  const Case cases[] = {
      {"abc", -1, 4},           // the NUL counts
      {"", -1, 1},              //
      {"abc", 2, 2},            // an explicit length
      {"a\0b", 3, 3},           // an explicit length passes zeros
      {"\x80\xe9\xff", -1, 4},  // one unit per byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, c.text, c.length, nullptr, 0), c.expected) << c.text;
  }
}

TEST(CodePage, ConvertsWindows1252) {
  struct Case {
    unsigned char byte;
    unsigned unit;
  };
  // Bytes below 0x80 and from 0xA0 up keep their value. Those between mostly map elsewhere, as
  // 0x80 does to 0x20AC, but 0x81 has no character and stays 0x0081.
  const Case cases[] = {
      {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x8E, 0x017D},
      {0x92, 0x2019}, {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
  };
  for (const Case& c : cases) {
    const char text[] = {static_cast<char>(c.byte), 0};
    // Preset to 1, so that the zero expected in the second unit must come from the conversion.
    WCHAR out[2] = {1, 1};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, out, 2), 2) << int(c.byte);
    EXPECT_EQ(unsigned(out[0]), c.unit) << std::hex << int(c.byte);
    EXPECT_EQ(out[1], 0);
  }
}

TEST(CodePage, OutputMustHoldEveryUnit) {
  WCHAR out[4] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, out, 3), 0) << "no room for the NUL";
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, out, 4), 4);
  // An explicit length adds no NUL, so three units are enough here, while -1 needs four.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, out, 3), 3);
  EXPECT_EQ(out[0], 'a');
  EXPECT_EQ(out[2], 'c');
}

TEST(CodePage, RefusesEmptyOrMissingInput) {
  WCHAR out[4];
  // Length 0 is an error and does not mean an empty text; -1 is what asks for the text up to its
  // NUL.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, out, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, out, 4), 0);
}

// The way a library hands a narrow text to a host as an automation string:
// count, allocate without a source, convert into it.
TEST(CodePage, FillsAnAutomationStringAllocatedWithoutSource) {
  const char* text = "\x80uro";
  const int count = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  BSTR bstr = SysAllocStringLen(nullptr, count);
  ASSERT_NE(bstr, nullptr);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, bstr, count), count);
  // The count included the NUL, so the string's length is 5 although the text has four characters.
  EXPECT_EQ(SysStringLen(bstr), 5u);
  EXPECT_EQ(unsigned(bstr[0]), 0x20ACu);
  EXPECT_EQ(bstr[3], 'o');
  EXPECT_EQ(bstr[4], 0);
  SysFreeString(bstr);
}

}  // namespace
