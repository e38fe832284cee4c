// Range items: registration, the order and the index by pattern name, and
// the form of the fixed coordinate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula_engine/engine_state.h"
#include "formula_engine/table/range_items.h"
#include "tests/formula_engine/table_fixture.h"
#include "tests/formula_engine/tree_dump.h"

namespace {

using RangeItemsTest = EmptyTables;

std::vector<std::string> items_of(const RangeItemList& list) {
  std::vector<std::string> items;
  for (const RangeItem& item : list)
    items.push_back(dump(item.pattern) + " " + item.fixed + item.first + ":" + item.last);
  return items;
}

// Goes through the lookup by name, where items_of walks the list itself, so a test can check the
// two apart. The first coordinate tells items of equal pattern from each other.
std::vector<std::string> items_named(std::string_view name) {
  std::vector<std::string> items;
  for (const RangeItem& item : range_item_list.named(name)) items.push_back(dump(item.pattern) + " " + item.first);
  return items;
}

// Names match without regard to case, but an argument such as North is not a name, and "#" counts
// as part of the name.
TEST_F(RangeItemsTest, NewestItemComesFirstAndEqualPatternsAreKept) {
  add_range_item("Sales", "B", "3", "9");
  add_range_item("Sales(North)", "C", "1", "5");
  RangeItemList& list = add_range_item("sales", "5", "A", "D");
  EXPECT_EQ(&list, &range_item_list);
  EXPECT_EQ(items_of(range_item_list), (std::vector<std::string>{"sales 5A:D", "Sales{p}(North) C1:5", "Sales B3:9"}));
  EXPECT_EQ(items_named("SALES"), (std::vector<std::string>{"sales A", "Sales{p}(North) 1", "Sales 3"}));
  EXPECT_TRUE(items_named("North").empty());
  EXPECT_TRUE(items_named("#Sales").empty());
}

// The items named like a lookup's head whose arguments, one level deep, are
// named like the lookup's, newest first, as the fixed texts in order.
std::string items_with_arguments_of(const char* lookup, ArgumentNames names) {
  const ExpressionPtr tree = call_tree(lookup);
  std::string fixed;
  for (const RangeItem& item : range_item_list.with_arguments(tree->name, tree->children, names)) fixed += item.fixed;
  return fixed;
}

TEST_F(RangeItemsTest, ItemsWithArgumentsCompareTheArgumentNamesOneLevelDeep) {
  for (const char* pattern : {"Sales", "Sales(North)", "sales(NORTH)", "Sales(#North)", "Sales(North,x)",
                              "Sales(North(1))", "Other(North)", "Sales()"}) {
    // The size before the call picks the letter, so the list must start empty: Sales gets a,
    // Sales(North) b, and the last pattern, Sales(), h.
    add_range_item(pattern, std::string(1, static_cast<char>('a' + range_item_list.size())).c_str(), "1", "2");
  }
  // The two modes part at a "#" in the lookup's argument: without_hash drops one, so #north finds
  // North and ##North finds #North, while whole takes #north to #North. Sales(North(7)) finds the
  // same items as Sales(North), since nothing below the first level is compared. Sales and Sales()
  // find different items.
  const struct {
    const char* lookup;
    ArgumentNames names;
    const char* fixed;
  } cases[] = {
      {"SALES(north)", ArgumentNames::whole, "fcb"}, {"sales(#north)", ArgumentNames::without_hash, "fcb"},
      {"sales(#north)", ArgumentNames::whole, "d"},  {"Sales(##North)", ArgumentNames::without_hash, "d"},
      {"Sales(North,X)", ArgumentNames::whole, "e"}, {"Sales(North(7))", ArgumentNames::whole, "fcb"},
      {"Sales", ArgumentNames::whole, "a"},          {"Sales()", ArgumentNames::whole, "h"},
      {"#Sales(North)", ArgumentNames::whole, ""},   {"Sales(South)", ArgumentNames::whole, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(items_with_arguments_of(c.lookup, c.names), c.fixed) << c.lookup;
  delete_range_items();
  EXPECT_EQ(items_with_arguments_of("Sales(North)", ArgumentNames::whole), "");
}

// One character decides: 1024 letters are refused and 1023 are taken. The item added first shows
// that a refusal leaves the list as it was.
TEST_F(RangeItemsTest, PatternThatDoesNotParseAddsNothing) {
  add_range_item("r", "B", "2", "10");
  quietly([] {
    add_range_item("f(", "B", "2", "10");
    return add_range_item(std::string(1024, 'r').c_str(), "B", "2", "10").size();
  });
  EXPECT_EQ(range_item_list.size(), 1u);
  // The longest pattern that the call grammar takes.
  add_range_item(std::string(1023, 'r').c_str(), "B", "2", "10");
  EXPECT_EQ(range_item_list.size(), 2u);
}

// Each argument is null in turn; the last check would catch an item added before its arguments
// were tested.
TEST_F(RangeItemsTest, NullArgumentsThrowAndAddNothing) {
  EXPECT_EQ(exception_code([] { add_range_item(nullptr, "B", "2", "10"); }), ERR_NULL_ARGUMENT);
  EXPECT_EQ(exception_code([] { add_range_item("r", nullptr, "2", "10"); }), ERR_NULL_ARGUMENT);
  EXPECT_EQ(exception_code([] { add_range_item("r", "B", nullptr, "10"); }), ERR_NULL_ARGUMENT);
  EXPECT_EQ(exception_code([] { add_range_item("r", "B", "2", nullptr); }), ERR_NULL_ARGUMENT);
  EXPECT_TRUE(range_item_list.empty());
}

// An old entry left in the lookup by name would show after the second add, as "r 2" beside "r 1".
TEST_F(RangeItemsTest, DeleteReleasesEveryItemAndTheIndex) {
  add_range_item("r", "B", "2", "10");
  add_range_item("s", "B", "2", "10");
  delete_range_items();
  EXPECT_TRUE(range_item_list.empty());
  EXPECT_TRUE(items_named("r").empty());
  add_range_item("r", "C", "1", "1");
  EXPECT_EQ(items_named("r"), std::vector<std::string>{"r 1"});
}

// The first character decides, so $A is no column item, and bytes from 0x80 up do not count as
// letters. The literal is split after \x80 because the hex escape would otherwise take the A as a
// further digit.
TEST(RangeItem, FixedTextBeginningWithALetterHoldsColumnLetters) {
  const struct {
    const char* fixed;
    bool column;
  } cases[] = {
      {"A", true},
      {"zz", true},
      {"12", false},
      {"$A", false},
      {"", false},
      {"\x80"
       "A",
       false},
      {"\xC4", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RangeItem(nullptr, c.fixed, "1", "2").is_column_item(), c.column) << '"' << c.fixed << '"';
  }
}

}  // namespace
