#include "frame/name_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "frame/character_classes.h"

namespace {

struct NamePair {
  std::string_view a;
  std::string_view b;
  bool same;
};

// Only A-Z fold onto a-z: bytes from 0x80 up and other ASCII signs compare
// as they are, and a name never equals a longer or shorter one.
constexpr NamePair name_pairs[] = {
    {"Sheet1", "sHEET1", true},
    {"", "", true},
    {"AZ", "az", true},
    {"@[", "`{", false},
    {"\xC4", "\xE4", false},
    {"\xC4x", "\xC4X", true},
    {"ab", "abc", false},
    {"abc", "ab", false},
    {std::string_view("a\0b", 3), std::string_view("A\0B", 3), true},
};

TEST(NameCompare, FoldsOnlyAsciiLettersAndTheHashAgrees) {
  for (const NamePair& pair : name_pairs) {
    SCOPED_TRACE(std::string(pair.a) + " / " + std::string(pair.b));
    EXPECT_EQ(same_name(pair.a, pair.b), pair.same);
    EXPECT_EQ(SameName{}(pair.a, pair.b), pair.same);
    EXPECT_EQ(folded_name(pair.a) == folded_name(pair.b), pair.same);
    if (pair.same) {
      EXPECT_EQ(NameHash{}(pair.a), NameHash{}(pair.b));
    }
  }
}

TEST(NameCompare, EveryByteFoldsAsTheCharacterClassesSay) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool upper = is_ascii_letter(c) && c < 'a';
    EXPECT_EQ(fold_name_char(c), upper ? static_cast<char>(byte + 32) : c) << byte;
  }
}

TEST(NameCompare, FoldedNameMapFindsEveryCaseOfAKey) {
  FoldedNameMap<int> map;
  map["Alias"] = 1;
  map["ALIAS"] = 2;
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map.find(std::string_view("alias"))->second, 2);
  EXPECT_EQ(map.find(std::string_view("alia")), map.end());
}

struct WordAt {
  std::string_view text;
  std::size_t position;
  std::string_view word;
  bool found;
};

constexpr WordAt words_at[] = {
    {"select x WHERE y", 9, "where", true},
    {"a or b", 1, " OR ", true},
    {"a or", 1, " or ", false},  // the text ends inside the word
    {"where", 5, "", true},      // the empty word at the end
    {"where", 6, "", false},     // past the end
    {"where", 0, "wherever", false},
};

TEST(NameCompare, StartsWithNameStopsAtTheEndOfTheText) {
  for (const WordAt& c : words_at) {
    EXPECT_EQ(starts_with_name(c.text, c.position, c.word), c.found) << c.text << " @" << c.position;
  }
}

}  // namespace
