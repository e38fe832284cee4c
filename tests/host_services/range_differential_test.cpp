// The indexed registry and the snapshot enumeration against the plain list
// algorithms, on random sequences of operations over a small alphabet of
// names that collide in every way that matters (letter case, "|", empty
// texts, texts near the buffer limit).
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "host_services/range_enumeration.h"
#include "tests/host_services/plain_range_registry.h"

namespace {

const std::vector<std::string> workbooks = {"Book1", "BOOK1", "", "Book2"};
const std::vector<std::string> sheets = {"Sheet1", "SHEET1", "sheet2", "Sheet2", "a|b", "a", ""};
const std::vector<std::string> ranges = {"A1", "a1", "B2", "", "x|y", "Sheet1", std::string(1019, 'L')};
const std::vector<int32_t> kinds = {0, 1, 2, 3, -7};
const std::vector<int32_t> flags = {0, 1, 0, -1};

// Many distinct range texts: deletions then take single items, often ones
// that an enumeration under way has not reached yet.
std::vector<std::string> many_ranges() {
  std::vector<std::string> texts = ranges;
  for (int i = 0; i < 40; ++i) texts.push_back("R" + std::to_string(i));
  return texts;
}

// How a run draws its operations.
struct Mix {
  const std::vector<std::string>& ranges;
  int start_percent;  // of the enumeration calls, those that start rather than continue
};
const Mix colliding = {ranges, 30};
const std::vector<std::string> wide_ranges = many_ranges();
const Mix long_enumerations = {wide_ranges, 4};

using Buffer = std::array<char, 1024>;

class RandomRegistry {
 public:
  RandomRegistry(unsigned seed, const Mix& mix) : random_(seed), mix_(mix) {}

  // One random operation on both registries, with their answers and buffers compared.
  void run_step(int step) {
    const std::string& workbook = pick(workbooks);
    const std::string& sheet = pick(sheets);
    const std::string& new_sheet = pick(sheets);
    const std::string& range = pick(mix_.ranges);
    const int32_t kind = pick(kinds);
    const int32_t kind_flag = pick(flags);
    const int32_t sheet_flag = pick(flags);
    // Starts are rarer than continuations, so that enumerations run long.
    const std::string& start = chance(mix_.start_percent) ? workbook : empty_;
    switch (std::uniform_int_distribution<int>(0, 9)(random_)) {
      case 0:
      case 1:
      case 2:
        expect_same(step, "add", indexed_.add_range(workbook, sheet, range, kind),
                    plain_.add_range(workbook, sheet, range, kind));
        break;
      case 3:
        expect_same(step, "delete_range", indexed_.delete_range(workbook, range), plain_.delete_range(workbook, range));
        break;
      case 4:
        expect_same(step, "rename", indexed_.change_sheet_name(workbook, sheet, new_sheet),
                    plain_.change_sheet_name(workbook, sheet, new_sheet));
        break;
      case 5:
        if (chance(20)) {
          expect_same(step, "delete_all", indexed_.delete_ranges_in_workbook(workbook),
                      plain_.delete_ranges_in_workbook(workbook));
        } else {
          expect_same(step, "delete_sheet", indexed_.delete_sheet(workbook, sheet),
                      plain_.delete_sheet(workbook, sheet));
        }
        break;
      case 6:
      case 7:
        expect_same(step, "get_range",
                    get_range(indexed_, cursor_, start, kind_flag, sheet_flag, indexed_buffer_.data()),
                    plain_.get_range(start, kind_flag, sheet_flag, plain_buffer_.data()));
        break;
      default:
        expect_same(step, "get_range_in_sheet",
                    get_range_in_sheet(indexed_, cursor_, start, sheet, kind_flag, sheet_flag, indexed_buffer_.data()),
                    plain_.get_range_in_sheet(start, sheet, kind_flag, sheet_flag, plain_buffer_.data()));
        break;
    }
  }

  void expect_same_items() const {
    for (const std::string& workbook : workbooks) {
      const PlainWorkbook* plain = plain_.find_const(workbook);
      const WorkbookRanges* indexed = indexed_.find(workbook);
      ASSERT_EQ(indexed != nullptr, plain != nullptr) << workbook;
      if (!plain) continue;
      const RangeEntryList& entries = indexed->Entries();
      ASSERT_EQ(entries.size(), plain->items.size()) << workbook;
      auto expected = plain->items.begin();
      for (const RangeEntry& entry : entries) {
        const SheetRange& item = entry.item;
        EXPECT_EQ(item.sheet, expected->sheet);
        EXPECT_EQ(item.range, expected->range);
        EXPECT_EQ(item.kind, expected->kind);
        ++expected;
      }
    }
  }

 private:
  template <typename T>
  const T& pick(const std::vector<T>& choices) {
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random_)];
  }
  bool chance(int percent) { return std::uniform_int_distribution<int>(1, 100)(random_) <= percent; }

  void expect_same(int step, const char* operation, int32_t indexed, int32_t plain) {
    ASSERT_EQ(indexed, plain) << operation << " at step " << step;
    ASSERT_EQ(indexed_buffer_, plain_buffer_) << operation << " at step " << step;
  }

  std::mt19937 random_;
  const Mix& mix_;
  const std::string empty_;
  RangeRegistry indexed_;
  RangeCursor cursor_;
  PlainRangeRegistry plain_;
  Buffer indexed_buffer_{};
  Buffer plain_buffer_{};
};

void run(const Mix& mix, unsigned seeds, int steps) {
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    RandomRegistry registries(seed, mix);
    for (int step = 0; step < steps; ++step) {
      registries.run_step(step);
      if (testing::Test::HasFatalFailure()) FAIL() << "seed " << seed;
    }
    registries.expect_same_items();
    if (testing::Test::HasFailure()) FAIL() << "seed " << seed;
  }
}

TEST(RangeRegistryDifferential, IndexedRegistryAnswersLikeThePlainLists) { run(colliding, 300, 400); }

// Enumerations of many items run through additions, deletions, renames and
// emptied workbooks, which must not reach them.
TEST(RangeRegistryDifferential, LongEnumerationsThroughChangesAnswerLikeThePlainLists) {
  run(long_enumerations, 200, 800);
}

}  // namespace
