/*
 * Checks how text results are written into a caller's buffer. Text that fits with its terminator
 * gives its length; a longer one is either refused with -2, the buffer left alone, or cut to 1023
 * characters. A null buffer gives -1. Buffers start out full of '#', so that stray writes and
 * missing terminators show.
 */
#include "frame/caller_buffer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Buffer = std::array<char, caller_buffer_size>;

Buffer filled_buffer() {
  Buffer buffer;
  buffer.fill('#');
  return buffer;
}

TEST(CopyToCallerBuffer, CopiesZeroFillsAndTerminates) {
  std::array<char, 8> dst;
  dst.fill('#');
  copy_to_caller_buffer(dst.data(), "abc", dst.size());
  // Comparing with explicit lengths takes in the five NULs after "abc"; a plain C string
  // comparison would stop at the first.
  EXPECT_EQ(std::string(dst.data(), dst.size()), std::string("abc\0\0\0\0\0", 8));

  dst.fill('#');
  copy_to_caller_buffer(dst.data(), "abcdefghij", dst.size());
  EXPECT_EQ(std::string(dst.data(), dst.size()), std::string("abcdefg\0", 8));
}

struct TextCase {
  std::size_t length;
  int32_t refusing;
  int32_t cutting;
};

class TextResults : public testing::TestWithParam<TextCase> {};

TEST_P(TextResults, RefusingAndCuttingVariants) {
  const TextCase c = GetParam();
  const std::string text(c.length, 'x');

  Buffer refused = filled_buffer();
  EXPECT_EQ(return_text_refusing(refused.data(), text), c.refusing);
  if (c.refusing == -2) {
    EXPECT_EQ(refused, filled_buffer()) << "a refused text leaves the buffer untouched";
  } else {
    EXPECT_EQ(std::string(refused.data()), text);
  }

  Buffer cut = filled_buffer();
  EXPECT_EQ(return_text_cutting(cut.data(), text), c.cutting);
  EXPECT_EQ(std::string(cut.data()), text.substr(0, 1023));
  EXPECT_EQ(cut[1023], '\0');
}

// 1023 characters are the longest text that fits with its NUL; 1024 is the first length where the
// two variants differ.
INSTANTIATE_TEST_SUITE_P(Lengths, TextResults,
                         testing::Values(TextCase{0, 0, 0}, TextCase{5, 5, 5}, TextCase{1023, 1023, 1023},
                                         TextCase{1024, -2, 1023}, TextCase{5000, -2, 1023}));

TEST(TextResults, NullBufferAnswersMinusOne) {
  EXPECT_EQ(return_text_refusing(nullptr, "abc"), -1);
  EXPECT_EQ(return_text_cutting(nullptr, "abc"), -1);
}

TEST(TextResults, AnUnfinishedListIsRefusedWhateverItsLength) {
  // An unfinished list gets -2 even at 3 characters, which would fit, but a null buffer goes
  // first: with both, the answer is -1.
  const struct {
    bool complete;
    bool has_buffer;
    std::size_t length;
    int32_t answer;
  } cases[] = {
      {true, true, 3, 3}, {true, true, 1024, -2}, {false, true, 3, -2}, {false, false, 3, -1}, {true, false, 3, -1},
  };
  for (const auto& c : cases) {
    const std::string text(c.length, 'x');
    Buffer buffer = filled_buffer();
    EXPECT_EQ(return_list_refusing(c.complete, c.has_buffer ? buffer.data() : nullptr, text), c.answer)
        << c.complete << " " << c.has_buffer << " " << c.length;
    if (c.answer < 0) {
      EXPECT_EQ(buffer, filled_buffer()) << "a refused list leaves the buffer untouched";
    }
  }
}

TEST(TextResults, LengthCountsUpToTheFirstNul) {
  Buffer buffer = filled_buffer();
  // The explicit length 5 keeps the NUL and "cd" in the string, yet the answer is 2.
  EXPECT_EQ(return_text_cutting(buffer.data(), std::string("ab\0cd", 5)), 2);
  EXPECT_STREQ(buffer.data(), "ab");
}

}  // namespace
