// The help index: the file format, the loads and KSTR_GetHtml's lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host_services/help_index.h"
#include "host_services/host_state.h"
#include "tessary.h"

namespace {

const std::string fixtures = HELP_FIXTURES;
const std::string basic_file = fixtures + "/help_basic.txt";

// A help file of the test's own, removed at the end.
class ScratchFile {
 public:
  // A file left over from an earlier run is deleted first, because a test may need the path to be
  // absent until it calls write.
  explicit ScratchFile(const std::string& name)
      : path_((std::filesystem::temp_directory_path() / ("kstr_help_" + name)).string()) {
    std::filesystem::remove(path_);
  }
  ~ScratchFile() { std::filesystem::remove(path_); }
  // The temporary stream is closed at the end of the statement, so the content can be read once
  // this returns. Each call replaces the whole file.
  void write(const std::string& content) const { std::ofstream(path_, std::ios::binary) << content; }
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};

// KSTR_GetHtml's answer: the result and the buffer's text ("#" untouched).
struct Answer {
  int32_t result;
  std::string text;
  bool operator==(const Answer&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Answer& a) { return out << a.result << " \"" << a.text << '"'; }

Answer get_html(const char* path, int32_t id) {
  // The "#" shows whether the library wrote to the buffer: it is still there after a lookup that
  // delivers nothing.
  char buffer[TESSARY_BUFFER_SIZE] = "#";
  const int32_t result = KSTR_GetHtml(path, id, buffer);
  return {result, buffer};
}

class HelpIndex : public ::testing::Test {
 protected:
  // Every test starts as the library does when it is loaded.
  void SetUp() override {
    // Entries and file name are globals that outlive a test. Both are cleared, since a name left
    // without its entries would describe a load that no longer holds.
    help_entries.clear();
    help_file_name.clear();
  }
};

// A word without a leading number counts as 0, trailing letters are dropped ("12abc" is 12), and
// numbers beyond 32 bits stop at the nearest limit instead of wrapping.
TEST(HelpIdValue, ReadsTheLeadingDecimalNumberLikeAtoi) {
  const struct {
    const char* word;
    int32_t id;
  } cases[] = {
      {"10", 10},
      {"x5", 0},
      {"-3", -3},
      {"12abc", 12},
      {"+8", 8},
      {"-", 0},
      {"2147483647", std::numeric_limits<int32_t>::max()},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"99999999999", std::numeric_limits<int32_t>::max()},
      {"-99999999999", std::numeric_limits<int32_t>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(help_id_value(c.word), c.id) << c.word;
}

TEST(HelpFileReadLast, ComparesOnlyAsciiLettersWithoutCase) {
  // The bytes C4 and E4 are the two cases of one letter in Latin-1, yet they must count as
  // different, while "Tmp" and "tmp" must match. The last name is one letter short, so a matching
  // beginning is not enough.
  help_file_name = "/Tmp/Help\xC4.txt";
  EXPECT_TRUE(is_help_file_read_last("/tmp/HELP\xC4.TXT"));
  EXPECT_FALSE(is_help_file_read_last("/tmp/help\xE4.txt"));
  EXPECT_FALSE(is_help_file_read_last("/tmp/help\xC4.tx"));
  // This test does not use the fixture, so it clears the global name itself.
  help_file_name.clear();
}

TEST_F(HelpIndex, LooksUpTheFirstEntryOfEachId) {
  const struct {
    int32_t id;
    Answer answer;
  } cases[] = {
      {10, {5, "intro"}},       {20, {5, "setup"}},  {7, {5, "first"}}, {0, {6, "fromx5"}},
      {-3, {10, "minusthree"}}, {12, {6, "twelve"}}, {30, {0, "#"}},
  };
  // The result is the length of the text, 5 for "intro". Id 30 is not in the file, so it gives 0
  // and leaves the "#". Id 0 finds the text of a line whose first word is no number.
  for (const auto& c : cases) EXPECT_EQ(get_html(basic_file.c_str(), c.id), c.answer) << c.id;
  // One-word, empty and blank lines added nothing.
  EXPECT_EQ(help_entries.size(), 7u);
  EXPECT_EQ(help_file_name, basic_file);
}

// The index against a search from the front of the file's lines, on ids
// that repeat, also across loads of files that share ids.
TEST_F(HelpIndex, EachIdAnswersItsFirstLineLikeAFrontSearch) {
  // The fixed seed gives the same files on each run. With 400 lines over 141 possible ids, repeats
  // are certain.
  std::mt19937 random(15);
  for (int file_number = 0; file_number < 3; ++file_number) {
    std::vector<std::pair<int32_t, std::string>> lines;
    std::string content;
    for (int line = 0; line < 400; ++line) {
      const int32_t id = std::uniform_int_distribution<int32_t>(-20, 120)(random);
      lines.emplace_back(id, "t" + std::to_string(file_number) + "_" + std::to_string(line));
      content += std::to_string(id) + " " + lines.back().second + "\n";
    }
    ScratchFile file("repeated_ids_" + std::to_string(file_number) + ".txt");
    file.write(content);
    ASSERT_EQ(KSTR_buffer_help_list(file.path()), 1);
    // The probes go five ids beyond the drawn range at both ends, so ids that cannot be in the
    // file are looked up as well.
    for (int32_t id = -25; id <= 125; ++id) {
      const auto first = std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return line.first == id; });
      const HelpEntry* entry = find_help_entry(id);
      // Presence is compared first and fatally, so that the text is read only where both searches
      // found a line.
      ASSERT_EQ(entry != nullptr, first != lines.end()) << id;
      if (entry) {
        EXPECT_EQ(entry->text, first->second) << id;
      }
    }
  }
}

TEST_F(HelpIndex, TabsAndCarriageReturnsSeparateWords) {
  const std::string file = fixtures + "/help_tabs_crlf.txt";
  EXPECT_EQ(get_html(file.c_str(), 30), (Answer{6, "thirty"}));
  EXPECT_EQ(get_html(file.c_str(), 40), (Answer{5, "forty"}));
}

TEST_F(HelpIndex, LongLineIsReadAsSeveralLines) {
  std::string line = "50 fifty";
  // Pads the first entry to 1022 bytes, so "60 sixty" starts exactly at offset 1022. A reader that
  // cut one byte later would take the "6" into the first piece and see "0 sixty" in the next, and
  // the lookup of 60 would fail.
  line += std::string(1022 - line.size(), ' ') + "60 sixty";
  line += std::string(1500 - line.size(), ' ') + "\n70 seventy\n";
  ScratchFile file("long.txt");
  file.write(line);
  EXPECT_EQ(get_html(file.path(), 50), (Answer{5, "fifty"}));
  EXPECT_EQ(get_html(file.path(), 60), (Answer{5, "sixty"}));
  EXPECT_EQ(get_html(file.path(), 70), (Answer{7, "seventy"}));
  EXPECT_EQ(help_entries.size(), 3u);
}

TEST_F(HelpIndex, LoadOfAnotherFileReplacesTheEntries) {
  EXPECT_EQ(get_html(basic_file.c_str(), 10), (Answer{5, "intro"}));
  const std::string other = fixtures + "/help_other.txt";
  EXPECT_EQ(get_html(other.c_str(), 10), (Answer{8, "replaced"}));
  // Id 20 has a text in the basic file, so an answer here would mean that its entries survived the
  // second load.
  EXPECT_EQ(get_html(other.c_str(), 20), (Answer{0, "#"}));
}

TEST_F(HelpIndex, FailedLoadKeepsTheEntriesAndIsTriedAgain) {
  ASSERT_EQ(KSTR_buffer_help_list(basic_file.c_str()), 1);
  ScratchFile file("later.txt");
  // The file does not exist yet, so the load fails and the answer comes from the basic file's
  // entries. The remembered name stays with those entries, which lets the same path be tried again
  // once the file is written.
  EXPECT_EQ(get_html(file.path(), 10), (Answer{5, "intro"}));
  EXPECT_EQ(help_file_name, basic_file);

  file.write("10 later\n");
  EXPECT_EQ(get_html(file.path(), 10), (Answer{5, "later"}));
}

TEST_F(HelpIndex, DirectoryCannotBeOpenedAndKeepsTheEntries) {
  ASSERT_EQ(KSTR_buffer_help_list(basic_file.c_str()), 1);
  EXPECT_EQ(KSTR_buffer_help_list(fixtures.c_str()), 0);
  EXPECT_EQ(help_file_name, basic_file);
  EXPECT_EQ(get_html(fixtures.c_str(), 20), (Answer{5, "setup"}));
}

TEST_F(HelpIndex, BufferHelpListReadsItsFileOnEveryCall) {
  ScratchFile file("again.txt");
  file.write("5 one\n");
  ASSERT_EQ(KSTR_buffer_help_list(file.path()), 1);
  file.write("5 two\n");
  // The path is the one just read, yet the new content must be picked up, and it must replace the
  // old entry rather than join it.
  ASSERT_EQ(KSTR_buffer_help_list(file.path()), 1);
  EXPECT_EQ(get_html(file.path(), 5), (Answer{3, "two"}));
  EXPECT_EQ(help_entries.size(), 1u);
}

TEST_F(HelpIndex, AbsentArguments) {
  EXPECT_EQ(KSTR_buffer_help_list(nullptr), 0);
  // Nothing is loaded at this point, so there is no entry to find. After the load below, a null
  // path is answered from the entries already held.
  EXPECT_EQ(get_html("", 10), (Answer{0, "#"}));
  ASSERT_EQ(KSTR_buffer_help_list(basic_file.c_str()), 1);
  EXPECT_EQ(get_html(nullptr, 10), (Answer{5, "intro"}));
  EXPECT_EQ(KSTR_GetHtml(basic_file.c_str(), 10, nullptr), -1);
}

}  // namespace
