// The formula table: lookup keys, registration with the "_GEN_" rules,
// deletion and removal, walks in table order, and the indexed lookup
// against a plain search of the table from the front.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formula_engine/engine_state.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/table/generated_scope.h"
#include "tests/formula_engine/table_fixture.h"
#include "tests/formula_engine/tree_dump.h"
#include "tests/support/captured_output.h"

namespace {

using FormulaTableTest = EmptyTables;

// (scope, head) of every formula, in table order.
std::vector<std::string> table_keys() {
  std::vector<std::string> keys;
  for (const Formula& formula : formula_list)
    keys.push_back(std::string(formula.scope) + "|" + std::string(formula.head));
  return keys;
}

// A missing formula and a formula without a body give different texts, so a test can tell a failed
// lookup from a null body, and a null pointer is never followed.
std::string body_of(const char* scope, const char* text) {
  const Formula* formula = find_formula(scope, text);
  if (formula == nullptr) return "<none>";
  return formula->body ? dump(formula->body) : "<no body>";
}

// The order of the steps decides the key: cut at "(", trim blanks, then drop one "#". For "#  (x)"
// the cut leaves "#  ", trimming leaves "#", and dropping the hash leaves "". Trimming stops at
// one character, so "  (x)" keeps a blank, and it happens only if there is a "(", so "f " stays as
// it is.
TEST(FormulaLookupKey, CutsAtTheFirstParenthesisAndDropsOneHash) {
  const std::string long_head(100, 'q');
  const struct {
    std::string text;
    std::string key;
  } cases[] = {
      {"F (1, 2)", "F"},
      {"f(x)", "f"},
      {"#f", "f"},
      {"##f(x)", "#f"},
      {"f \t(x)", "f"},
      {"a b", "a b"},
      {"f ", "f "},
      {"  (x)", " "},
      {"(x)", ""},
      {"#  (x)", ""},
      {"", ""},
      {"f(a(b))", "f"},
      {long_head + "(1)", long_head},  // no key length limit
  };
  for (const auto& c : cases) EXPECT_EQ(formula_lookup_key(c.text), c.key) << '"' << c.text << '"';
}

TEST_F(FormulaTableTest, FindsByHeadDefinitionOrCallInAnyLetterCase) {
  ASSERT_EQ(add_formula("Book1", "f(x)", "x+1"), 0);
  ASSERT_EQ(add_formula("Book2", "f(x)", "x+2"), 0);
  // All these texts reduce to "f" or "F". The Book2 formula has the same head but the body x+2, so
  // a lookup that ignored the scope could give the wrong dump.
  for (const char* text : {"f", "F (1, 2)", "f(x)", "#f", "#F(3)"}) {
    EXPECT_EQ(body_of("BOOK1", text), "+{o}(x{x},1)") << text;
  }
  EXPECT_EQ(find_formula("Book3", "f"), nullptr);
  EXPECT_EQ(find_formula("Book1", "g"), nullptr);
  // Without a "(" nothing is cut, so the key is the whole "f x" and not "f".
  EXPECT_EQ(find_formula("Book1", "f x"), nullptr);

  // Heads of any length are found.
  const std::string long_head(200, 'L');
  ASSERT_EQ(add_formula("Book1", (long_head + "(a)").c_str(), "a"), 0);
  EXPECT_NE(find_formula("book1", long_head + "(1, 2)"), nullptr);
  // A stored head must match over its full length; the first 63 of its 200 characters are not
  // enough.
  EXPECT_EQ(find_formula("book1", long_head.substr(0, 63)), nullptr);
}

// Every byte, at every place of scopes and heads that end inside or at the
// end of a group of eight: only A-Z and a-z find each other.
TEST_F(FormulaTableTest, LetterCaseFoldsOnlyAToZAtEveryPlaceOfTheKey) {
  // The scope gets an extra "S" in front, so each byte is tried at two alignments at once: at
  // place 7 of the head it is at place 8 of the scope.
  for (std::size_t length = 1; length <= 17; ++length) {
    for (std::size_t place = 0; place < length; ++place) {
      for (int byte = 1; byte < 256; ++byte) {
        if (byte == '(' || byte == '#' || byte == ' ' || byte == '\t') continue;  // the lookup key's own characters
        std::string text(length, 'k');
        text[place] = static_cast<char>(byte);
        std::string swapped = text;
        // Flipping bit 0x20 switches the case of an ASCII letter: 'A' is 0x41 and becomes 'a',
        // 0x61. The test against 0x80 keeps bytes that a locale might call letters out of the
        // folding set.
        if (std::isalpha(byte) != 0 && byte < 0x80) swapped[place] = static_cast<char>(byte ^ 0x20);
        const bool folds = swapped != text;
        // Other bytes get the same bit flipped and must not match: '@' (0x40) against '`' (0x60),
        // for example. A flip can also yield "(", from 0x08, which shortens the key but still
        // leaves it unequal to the stored head.
        if (!folds) swapped[place] = static_cast<char>(byte ^ 0x20);
        const std::string scope = "S" + text;
        ASSERT_EQ(add_formula(scope.c_str(), text.c_str(), nullptr), 0);
        const std::string swapped_scope = "S" + swapped;
        // Each query varies one half of the key: this scope goes with the swapped head, and the
        // swapped scope goes with the head as stored. A folding error therefore shows in which
        // half it lies.
        const std::string in_scope = "s" + text;
        EXPECT_EQ(find_formula(in_scope, swapped) != nullptr, folds) << byte << " at " << place << " of " << length;
        EXPECT_EQ(find_formula(swapped_scope, text) != nullptr, folds) << byte << " at " << place << " of " << length;
        // The next round must find no formula but its own, or an earlier key could answer the
        // lookup that should fail.
        formula_list.clear();
      }
    }
  }
}

// "f(x)", "F (y)" and "f" all reduce to the same key, so the later calls return 0 and leave the
// first spelling and body in place. Had "1+" been parsed, the call would have returned 1.
TEST_F(FormulaTableTest, OrdinaryRegistrationOfARegisteredKeyChangesNothing) {
  ASSERT_EQ(add_formula("Book1", "f(x)", "x+1"), 0);
  // The second body is not even parsed.
  EXPECT_EQ(add_formula("BOOK1", "F (y)", "1+"), 0);
  EXPECT_EQ(add_formula("book1", "f", "2"), 0);
  EXPECT_EQ(table_keys(), std::vector<std::string>{"Book1|f"});
  EXPECT_EQ(body_of("Book1", "f"), "+{o}(x{x},1)");
}

// The rule that registration and resolution share.
TEST(GeneratedStem, IsTheScopeLessAFinalGenSuffixAfterAtLeastOneCharacter) {
  // The suffix is compared without regard to letter case and only once, so "_GEN__gen_" keeps its
  // inner "_GEN_". The byte 0xC5 is 'E' (0x45) with the top bit set, which catches a comparison
  // that masks that bit away.
  const struct {
    std::string_view scope;
    std::optional<std::string_view> stem;
  } cases[] = {
      {"Book1_GEN_", "Book1"},      {"x_gEn_", "x"},
      {"_GEN__gen_", "_GEN_"},      {"__GEN_", "_"},
      {"_GEN_", std::nullopt},      {"GEN_", std::nullopt},
      {"", std::nullopt},           {"Book1_GEN_x", std::nullopt},
      {"Book1-GEN_", std::nullopt}, {"Book1_G\xC5N_", std::nullopt},
      {"Book1_GEN", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(generated_stem(c.scope), c.stem) << '"' << c.scope << '"';
}

// The suffix is stripped before storing, and only the flag still tells that the formula came from
// a generated scope. "_GEN_" alone has no stem, so it is stored whole as an ordinary scope.
TEST_F(FormulaTableTest, GeneratedScopesRegisterUnderTheirStem) {
  const struct {
    const char* scope;
    const char* stored_scope;
    bool generated;
  } cases[] = {
      {"Book1_GEN_", "Book1", true}, {"Book1_gen_", "Book1", true},     {"x_Gen_", "x", true},
      {"_GEN_", "_GEN_", false},     {"Book1_GEN", "Book1_GEN", false}, {"Book1", "Book1", false},
  };
  for (const auto& c : cases) {
    // Several cases share the stem Book1, so without clearing, a later one would replace or meet
    // the formula of an earlier one.
    formula_list.clear();
    ASSERT_EQ(add_formula(c.scope, "f(x)", "x+1"), 0) << c.scope;
    ASSERT_EQ(formula_list.size(), 1u);
    const Formula& formula = *formula_list.begin();
    EXPECT_EQ(formula.scope, c.stored_scope) << c.scope;
    EXPECT_EQ((formula.flags & FORMULA_GENERATED) != 0, c.generated) << c.scope;
  }
}

// The limit counts the stem without its suffix: 255 + 5 characters register, 256 + 5 throw.
TEST_F(FormulaTableTest, GeneratedStemsUpTo255Characters) {
  const std::string stem_255(255, 's');
  ASSERT_EQ(add_formula((stem_255 + "_GEN_").c_str(), "f", "1"), 0);
  EXPECT_NE(find_formula(stem_255, "f"), nullptr);
  // After a generated registration the shared buffer holds the stem as a terminated string.
  EXPECT_STREQ(generated_scope_buffer, stem_255.c_str());

  const std::string stem_256(256, 's');
  // Both the code and the text of the exception are checked, which needs a catch block; FAIL
  // covers the case where nothing is thrown.
  try {
    add_formula((stem_256 + "_gen_").c_str(), "g", "1");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.code, ERR_NAME_TOO_LONG);
    // The pattern leaves only the source line number open; the path, the empty function name and
    // the spacing must match exactly.
    EXPECT_TRUE(std::regex_match(e.text, std::regex("file: df_analysis/df_constructors\\.cpp  fn:   line: [0-9]+")))
        << e.text;
  }
  // The throw comes before the table changes, so only the formula with the 255-character stem is
  // there.
  EXPECT_EQ(formula_list.size(), 1u);
  // An ordinary scope has no length limit.
  EXPECT_EQ(add_formula(stem_256.c_str(), "g", "1"), 0);
}

// Replacement removes the old formula and puts the new one at the front, with the new spelling of
// scope and head. It does not edit the old entry in place, so BOOK1|F now stands before the
// younger Book2|f.
TEST_F(FormulaTableTest, GeneratedRegistrationReplacesTheRegisteredFormula) {
  ASSERT_EQ(add_formula("Book1", "f(x)", "x+1"), 0);
  ASSERT_EQ(add_formula("Book2", "f(x)", "x+1"), 0);
  ASSERT_EQ(add_formula("BOOK1_GEN_", "F(y)", "y*2"), 0);
  EXPECT_EQ(table_keys(), (std::vector<std::string>{"BOOK1|F", "Book2|f"}));
  EXPECT_EQ(body_of("book1", "f"), "*{o}(y{x},2)");
  EXPECT_EQ(formula_list.begin()->flags, FORMULA_GENERATED);

  // A generated formula gives way to a generated one just as an ordinary one does, and the count
  // stays at two.
  ASSERT_EQ(add_formula("Book1_GEN_", "f", "3"), 0);
  EXPECT_EQ(body_of("Book1", "f"), "3");
  EXPECT_EQ(formula_list.size(), 2u);

  // A body that does not parse: the old formula is gone, nothing new is in.
  EXPECT_EQ(quietly([] { return add_formula("Book1_GEN_", "f", "3+"); }), 1);
  EXPECT_EQ(find_formula("Book1", "f"), nullptr);
  EXPECT_EQ(table_keys(), std::vector<std::string>{"Book2|f"});
}

// A null body and an empty one both register a formula without a tree and return 0; its parameter
// names are kept all the same. A body that does not parse returns 1 and leaves no entry.
TEST_F(FormulaTableTest, BodiesThatAreAbsentEmptyOrDoNotParse) {
  EXPECT_EQ(add_formula("Book1", "r", nullptr), 0);
  EXPECT_EQ(add_formula("Book1", "s(p)", ""), 0);
  EXPECT_EQ(body_of("Book1", "r"), "<no body>");
  EXPECT_EQ(body_of("Book1", "s"), "<no body>");
  EXPECT_EQ(find_formula("Book1", "s")->parameters().names(), std::vector<std::string_view>{"p"});

  EXPECT_EQ(quietly([] { return add_formula("Book1", "t", "1+*"); }), 1);
  EXPECT_EQ(find_formula("Book1", "t"), nullptr);
  // The longest body that the grammar takes, and one character more.
  const std::string longest = std::string(1021, '1') + "+1";
  // The text is 1021 digits plus "+1", which is 1023 characters. One more digit makes 1024 and is
  // still a well-formed sum, so length alone decides the failure.
  EXPECT_EQ(add_formula("Book1", "u", longest.substr(0, 1023).c_str()), 0);
  EXPECT_EQ(quietly([&] { return add_formula("Book1", "v", (longest + "1").substr(0, 1024).c_str()); }), 1);
  // Only r, s and u are in the table; t and v failed.
  EXPECT_EQ(formula_list.size(), 3u);
}

// Unlike a null body, a null scope or definition is refused by each entry point, even while the
// table is empty.
TEST_F(FormulaTableTest, NullScopeOrDefinitionThrowsAndChangesNothing) {
  EXPECT_EQ(exception_code([] { add_formula(nullptr, "f", "1"); }), ERR_NULL_ARGUMENT);
  EXPECT_EQ(exception_code([] { add_formula("Book1", nullptr, "1"); }), ERR_NULL_ARGUMENT);
  EXPECT_EQ(exception_code([] { delete_formula(nullptr, "f"); }), ERR_NULL_ARGUMENT);
  EXPECT_EQ(exception_code([] { delete_formula("Book1", nullptr); }), ERR_NULL_ARGUMENT);
  EXPECT_EQ(exception_code([] { remove_formulae(nullptr); }), ERR_NULL_ARGUMENT);
  EXPECT_TRUE(formula_list.empty());
}

TEST_F(FormulaTableTest, HashHeadsAreFoundOnlyWithTwoHashes) {
  // The lookup drops the first "#" and the stored head keeps it, so the same
  // definition registers once more each time.
  ASSERT_EQ(add_formula("Book1", "#f(x)", "x"), 0);
  // Registration looks for "f", since the key drops the hash, but the stored head is "#f". It
  // finds no earlier formula and adds a second one with an equal head.
  ASSERT_EQ(add_formula("Book1", "#f(x)", "x+1"), 0);
  EXPECT_EQ(table_keys(), (std::vector<std::string>{"Book1|#f", "Book1|#f"}));
  EXPECT_EQ(find_formula("Book1", "#f"), nullptr);
  EXPECT_EQ(body_of("Book1", "##F(1)"), "+{o}(x{x},1)");  // the newer one

  // Deletion takes only the newest match, so the older duplicate with the body x comes to light.
  delete_formula("Book1", "##f");
  EXPECT_EQ(body_of("Book1", "##f"), "x{x}");
  EXPECT_EQ(formula_list.size(), 1u);
}

// Head and key trim differently: the stored head of "  (x)" is "", while its lookup key keeps one
// blank. The definition therefore cannot find itself and registers twice, but "(x)", whose key is
// "", does reach it.
TEST_F(FormulaTableTest, BlankHeadsAreNeverFound) {
  ASSERT_EQ(add_formula("Book1", "  (x)", "x"), 0);
  ASSERT_EQ(add_formula("Book1", "  (x)", "x"), 0);
  EXPECT_EQ(table_keys(), (std::vector<std::string>{"Book1|", "Book1|"}));
  EXPECT_EQ(find_formula("Book1", "  (x)"), nullptr);
  EXPECT_NE(find_formula("Book1", "(x)"), nullptr);
  // find_head takes its argument without making a key of it, so the empty head can be asked for
  // directly.
  EXPECT_NE(formula_list.find_head("Book1", ""), nullptr);
}

TEST_F(FormulaTableTest, DeleteFormulaRemovesWhatTheLookupFinds) {
  ASSERT_EQ(add_formula("Book1", "f(x)", "x"), 0);
  ASSERT_EQ(add_formula("Book1", "g", "1"), 0);
  ASSERT_EQ(add_formula("Book2", "f", "2"), 0);
  // The name goes through the same key as a lookup, so a call such as "F(3)" deletes f. The f of
  // Book2 must stay.
  delete_formula("book1", "F(3)");
  EXPECT_EQ(table_keys(), (std::vector<std::string>{"Book2|f", "Book1|g"}));
  // Deleting an unknown head or scope is a no-op, not an error.
  delete_formula("Book1", "nothing");
  delete_formula("Book3", "g");
  EXPECT_EQ(formula_list.size(), 2u);
  // A deleted key can be registered anew.
  EXPECT_EQ(add_formula("Book1", "f", "5"), 0);
  EXPECT_EQ(body_of("Book1", "f"), "5");
}

TEST_F(FormulaTableTest, RemoveFormulaeEmptiesOneScopeAndKeepsTheOrderOfTheRest) {
  for (const char* scope : {"Book1", "Book2", "BOOK1", "Book3", "book1_GEN_"}) {
    for (const char* head : {"f", "g"}) ASSERT_EQ(add_formula(scope, head, nullptr), 0);
  }
  // Ten registrations leave six formulas: the two for BOOK1 meet the Book1 keys and change
  // nothing, and the two for book1_GEN_ replace them.
  ASSERT_EQ(formula_list.size(), 6u);
  remove_formulae("book1");
  EXPECT_EQ(table_keys(), (std::vector<std::string>{"Book3|g", "Book3|f", "Book2|g", "Book2|f"}));
  EXPECT_EQ(formula_list.first_in_scope("Book1"), nullptr);
  EXPECT_TRUE(formula_list.in_scope("Book1").empty());
  remove_formulae("Book9");
  EXPECT_EQ(formula_list.size(), 4u);
}

// find_head compares the head as it is, so "f(x)" finds nothing although the formula was defined
// with that text. first_in_scope gives the newest formula of the scope, here g.
TEST_F(FormulaTableTest, FindHeadTakesTheHeadAsPassedAndFirstInScopeAnyFormula) {
  ASSERT_EQ(add_formula("Book1", "f(x)", "1"), 0);
  ASSERT_EQ(add_formula("Book1", "g", "2"), 0);
  EXPECT_EQ(formula_list.first_in_scope("BOOK1")->head, "g");
  EXPECT_EQ(formula_list.find_head("Book1", "F")->head, "f");
  EXPECT_EQ(formula_list.find_head("Book1", "f(x)"), nullptr);
  EXPECT_EQ(formula_list.first_in_scope("Book2"), nullptr);
}

TEST_F(FormulaTableTest, ErasingAnyFormulaOfAKeyKeepsTheOthersInOrder) {
  // Each registration of "#f" adds a formula with the head "#f", which only
  // a text that begins with "##" finds.
  for (const char* body : {"1", "2", "3", "4"}) ASSERT_EQ(add_formula("Book1", "#f", body), 0);
  // The pointers are collected before the first erase and used after it, so erasing one formula
  // must leave the others at their addresses.
  std::vector<Formula*> newest_first;
  for (Formula& formula : formula_list) newest_first.push_back(&formula);
  // The bodies in this order are 4, 3, 2, 1. The erasures take one from the middle (2), the newest
  // (4), the oldest (1) and then the last one left (3), so each kind of unlinking from a key's
  // chain is tried.
  formula_list.erase(newest_first[2]);
  EXPECT_EQ(body_of("Book1", "##f"), "4");
  formula_list.erase(newest_first[0]);
  EXPECT_EQ(body_of("Book1", "##f"), "3");
  formula_list.erase(newest_first[3]);
  EXPECT_EQ(body_of("Book1", "##f"), "3");
  formula_list.erase(newest_first[1]);
  EXPECT_EQ(body_of("Book1", "##f"), "<none>");
  EXPECT_TRUE(formula_list.empty());
}

TEST_F(FormulaTableTest, FormulasKeepTheirScopeAsRegisteredAndShareItsText) {
  for (const char* scope : {"Book1", "Book1", "BOOK1", "Book2", "BOOK1", "Book2_GEN_", "Book2"}) {
    // The table size goes into the head, f0 to f6, so every key is new and no registration is
    // dropped or replaces another.
    ASSERT_EQ(add_formula(scope, ("f" + std::to_string(formula_list.size())).c_str(), nullptr), 0);
  }
  std::vector<const Formula*> oldest_first;
  // The table walks newest first; inserting at the front turns that round, so that index n holds
  // the formula fn.
  for (const Formula& formula : formula_list) oldest_first.insert(oldest_first.begin(), &formula);
  EXPECT_EQ(table_keys(), (std::vector<std::string>{"Book2|f6", "Book2|f5", "BOOK1|f4", "Book2|f3", "BOOK1|f2",
                                                    "Book1|f1", "Book1|f0"}));
  // With the newest formula, or with the newest of the scope.
  EXPECT_TRUE(oldest_first[1]->scope.shares_block_with(oldest_first[0]->scope));
  // Scopes that differ in letter case are the same scope for lookup but cannot share text, since
  // each formula keeps its own spelling.
  EXPECT_FALSE(oldest_first[2]->scope.shares_block_with(oldest_first[1]->scope));
  // The newest formula at that time was f3 of Book2, so the text of f4 can come only from f2, the
  // newest formula of its own scope.
  EXPECT_TRUE(oldest_first[4]->scope.shares_block_with(oldest_first[2]->scope));
  EXPECT_TRUE(oldest_first[5]->scope.shares_block_with(oldest_first[3]->scope));  // a stem as its scope
  EXPECT_TRUE(oldest_first[6]->scope.shares_block_with(oldest_first[5]->scope));
  // The text outlives the formula that brought it.
  delete_formula("Book1", "f0");
  // f1 shares its scope text with the deleted f0, so the block must live as long as one formula
  // still uses it.
  EXPECT_EQ(oldest_first[1]->scope, "Book1");
}

TEST_F(FormulaTableTest, PrintListWritesTheTableNewestFirst) {
  ASSERT_EQ(add_formula("Book1", "first", nullptr), 0);
  ASSERT_EQ(add_formula("Book1", "second(x)", nullptr), 0);
  CapturedOutput output;
  print_list();
  // regex_match covers the whole output, so an extra line or a newline after the closing dashes
  // would fail. The hexadecimal number before each head is left open, and a head is printed
  // without its parameters.
  const std::string& out = output.out();
  EXPECT_TRUE(std::regex_match(
      out, std::regex("\nprint_list -------------\n[0-9a-f]+ second\n[0-9a-f]+ first\n-----------------")))
      << out;
}

// ---------------------------------------------------------------------------
// The indexed table against a plain model: a list of (scope, head) kept
// newest first and searched from the front, as registration and lookup are
// described, on random sequences of registrations and removals.

std::string lower(std::string text) {
  // Only A-Z are changed and no locale is asked, so bytes from 0x80 up stay distinct, as the table
  // treats them.
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

struct ModelFormula {
  // The parameters hide the members of the same name and have been moved from by the time the
  // folded copies are made, so those must read through this->.
  ModelFormula(std::string scope, std::string head)
      : scope(std::move(scope)),
        head(std::move(head)),
        lower_scope(lower(this->scope)),
        lower_head(lower(this->head)) {}
  // Members are initialized in the order of declaration, so scope and head must stay above the
  // folded copies that are made from them.
  std::string scope;
  std::string head;
  std::string lower_scope;
  std::string lower_head;
};

// The model's own version of the lookup key, written apart from the table's code so that an error
// in one shows as a difference.
std::string model_key(std::string text) {
  const std::size_t open = text.find('(');
  if (open != std::string::npos) {
    text.resize(open);
    while (text.size() > 1 && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  }
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  return text;
}

// The stored head, unlike the key, keeps its "#" and may be trimmed to nothing: " #g (x)" gives "
// #g", and "  (x)" gives "". Without a "(" the definition is taken whole, trailing blanks
// included.
std::string model_head(const std::string& definition) {
  const std::size_t open = definition.find('(');
  if (open == std::string::npos) return definition;
  std::string head = definition.substr(0, open);
  while (!head.empty() && (head.back() == ' ' || head.back() == '\t')) head.pop_back();
  return head;
}

// Index 0 is the newest formula and -1 means none. The model holds no bodies and knows no parse
// failure, so it stays in step only while the tests register bodies that parse or are null.
class PlainTable {
 public:
  // Index of the first formula of the scope whose head equals head.
  int find_head(const std::string& scope, const std::string& head) const {
    const std::string lower_scope = lower(scope);
    const std::string lower_head = lower(head);
    // Searching from the front makes the newest of several equal keys win.
    for (std::size_t i = 0; i < formulas.size(); ++i) {
      if (formulas[i].lower_scope == lower_scope && formulas[i].lower_head == lower_head) return static_cast<int>(i);
    }
    return -1;
  }
  int find(const std::string& scope, const std::string& text) const { return find_head(scope, model_key(text)); }
  int first_of_scope(const std::string& scope) const {
    const std::string lower_scope = lower(scope);
    for (std::size_t i = 0; i < formulas.size(); ++i) {
      if (formulas[i].lower_scope == lower_scope) return static_cast<int>(i);
    }
    return -1;
  }

  void add(std::string scope, const std::string& definition) {
    // More than five characters are required, so "_GEN_" itself stays an ordinary scope and a stem
    // is never empty.
    const bool generated = scope.size() > 5 && lower(scope.substr(scope.size() - 5)) == "_gen_";
    if (generated) scope.resize(scope.size() - 5);
    // The search goes through the lookup key while the insertion below stores model_head. That
    // difference lets "#f" be added again and again.
    const int found = find(scope, definition);
    if (found >= 0) {
      if (!generated) return;
      // The old entry must go before the new one enters at the front, since the insertion would
      // shift the index in found.
      formulas.erase(formulas.begin() + found);
    }
    formulas.insert(formulas.begin(), ModelFormula(scope, model_head(definition)));
  }
  void remove(const std::string& scope, const std::string& name) {
    const int found = find(scope, name);
    if (found >= 0) formulas.erase(formulas.begin() + found);
  }
  void remove_scope(const std::string& scope) {
    // Each erase shifts the later indexes, so the search starts again from the front until the
    // scope is empty.
    for (int found = first_of_scope(scope); found >= 0; found = first_of_scope(scope)) {
      formulas.erase(formulas.begin() + found);
    }
  }

  std::vector<ModelFormula> formulas;
};

// Positions of the formulas in the table's own order.
class TablePositions {
 public:
  // The positions are a snapshot keyed by address. Any registration or removal makes it stale, so
  // the tests build a new one after each change.
  TablePositions() {
    int position = 0;
    for (const Formula& formula : formula_list) positions_[&formula] = position++;
  }
  // -1 for null.
  int of(const Formula* formula) const {
    if (formula == nullptr) return -1;
    const auto found = positions_.find(formula);
    EXPECT_NE(found, positions_.end()) << "a formula that is not in the table";
    // A formula unknown to the table gives -2, which equals neither a model index nor its -1, so
    // the caller's comparison fails too.
    return found == positions_.end() ? -2 : found->second;
  }

 private:
  std::unordered_map<const Formula*, int> positions_;
};

TEST_F(FormulaTableTest, IndexedLookupAgreesWithThePlainSearch) {
  // After folding and stem removal the eight names store into five scopes: book1, book2, _gen_, b
  // and the empty one. Keys therefore meet often, under different spellings.
  const std::vector<std::string> scopes = {"Book1", "BOOK1", "book2", "Book2_GEN_", "book1_gen_", "_GEN_", "b", ""};
  const std::vector<std::string> heads = {"f", "F", "g", "#f", "##f", " h", "h ", "  ", "", "Gg", "A head of 15 ch"};
  const std::vector<std::string> tails = {"", "(x)", " (x, y)", "\t(a)", "()"};
  // The fixed seed makes a failing step come up again when the same build is rerun.
  std::mt19937 random(20261221);
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  auto text = [&] { return pick(heads) + pick(tails); };

  PlainTable plain;
  for (int step = 0; step < 4000; ++step) {
    // Of 20 values, 14 register, 5 delete one formula and 1 empties a scope, so the table fills
    // faster than single deletions drain it.
    const unsigned operation = random() % 20;
    const std::string scope = pick(scopes);
    if (operation < 14) {
      const std::string definition = text();
      ASSERT_EQ(add_formula(scope.c_str(), definition.c_str(), (random() % 2) ? "1" : nullptr), 0);
      plain.add(scope, definition);
    } else if (operation < 19) {
      const std::string name = text();
      // Only registration strips the suffix. Deleting or emptying "Book2_GEN_" takes the name as
      // it stands and finds nothing, because its formulas are stored under Book2.
      delete_formula(scope.c_str(), name.c_str());
      plain.remove(scope, name);
    } else {
      remove_formulae(scope.c_str());
      plain.remove_scope(scope);
    }

    // Table order, and the order of every scope's walk.
    ASSERT_EQ(formula_list.size(), plain.formulas.size());
    std::size_t i = 0;
    for (const Formula& formula : formula_list) {
      ASSERT_EQ(formula.scope, plain.formulas[i].scope) << "step " << step;
      ASSERT_EQ(formula.head, plain.formulas[i].head) << "step " << step;
      ++i;
    }
    for (const std::string& walked : scopes) {
      const std::string lower_walked = lower(walked);
      std::vector<const Formula*> expected;
      i = 0;
      for (const Formula& formula : formula_list) {
        // The index advances for every formula, not only for matches, to stay level with the walk.
        // The model decides the scope, and the order was just shown to be equal.
        if (plain.formulas[i++].lower_scope == lower_walked) expected.push_back(&formula);
      }
      std::vector<const Formula*> actual;
      for (const Formula& formula : formula_list.in_scope(walked)) actual.push_back(&formula);
      // Addresses are compared, so formulas with equal scope and head cannot stand in for each
      // other.
      ASSERT_EQ(actual, expected) << "scope " << walked << " at step " << step;
    }

    // Lookups.
    const TablePositions positions;
    for (int query = 0; query < 5; ++query) {
      const std::string queried_scope = pick(scopes);
      const std::string queried = text();
      ASSERT_EQ(positions.of(find_formula(queried_scope, queried)), plain.find(queried_scope, queried))
          << '"' << queried_scope << "\" \"" << queried << "\" at step " << step;
      const std::string head = pick(heads);
      // The head goes in uncut here: "#f" asks for a stored "#f", whereas the lookup above would
      // search for "f".
      ASSERT_EQ(positions.of(formula_list.find_head(queried_scope, head)), plain.find_head(queried_scope, head));
      ASSERT_EQ(positions.of(formula_list.first_in_scope(queried_scope)), plain.first_of_scope(queried_scope));
    }
  }
}

}  // namespace

// Enough keys that the head index grows several times and its probe runs
// collide, while removals open holes in them.
TEST_F(FormulaTableTest, IndexAgreesWithThePlainSearchAcrossGrowthAndRemoval) {
  // Two stored scopes with 600 heads each allow up to 1200 keys. A lookup or deletion under
  // Book1_GEN_ finds nothing in either table, which also tries misses.
  const std::vector<std::string> scopes = {"Book1", "book2", "Book1_GEN_"};
  std::mt19937 random(20261228);
  auto scope = [&] { return scopes[random() % scopes.size()]; };
  auto head = [&] { return "h" + std::to_string(random() % 600); };

  PlainTable plain;
  for (int step = 0; step < 6000; ++step) {
    const std::string queried_scope = scope();
    const std::string name = head();
    // Two registrations for each deletion on average let the table grow while entries keep leaving
    // it.
    if (random() % 3 != 0) {
      ASSERT_EQ(add_formula(queried_scope.c_str(), name.c_str(), nullptr), 0);
      plain.add(queried_scope, name);
    } else {
      delete_formula(queried_scope.c_str(), name.c_str());
      plain.remove(queried_scope, name);
    }
    ASSERT_EQ(formula_list.size(), plain.formulas.size()) << "step " << step;
    const TablePositions positions;
    for (int query = 0; query < 4; ++query) {
      const std::string asked_scope = scope();
      const std::string asked = head();
      ASSERT_EQ(positions.of(find_formula(asked_scope, asked)), plain.find(asked_scope, asked))
          << '"' << asked_scope << "\" \"" << asked << "\" at step " << step;
    }
  }
}

// Keys picked by their hash: many that share the seven hash bits beside a
// slot's mark, many whose home is the last slot of every array up to 256
// slots, and some of both, so that runs of one mark cross the array's end.
// Insertions, deletions and generated replacements mixed, with the table
// emptied now and then so that the index grows from its first size again.
TEST_F(FormulaTableTest, IndexAgreesWithThePlainSearchForCollidingKeysAtTheArraysEnd) {
  constexpr uint32_t shared_mark = 0x5A;
  // The mark is the top seven bits of the 32-bit hash.
  auto shares_mark = [](uint32_t hash) { return hash >> 25 == shared_mark; };
  // Eight low bits set give the last slot for every power-of-two size up to 256: slot 15 of 16,
  // slot 255 of 256.
  auto homes_last = [](uint32_t hash) { return (hash & 0xFF) == 0xFF; };
  std::vector<std::string> heads;
  int marked = 0, last = 0, both = 0;
  // The search runs until all three quotas are full. One head may count for more than one of them,
  // so at most 96 heads are kept.
  for (int i = 0; marked < 40 || last < 40 || both < 16; ++i) {
    const std::string head = "k" + std::to_string(i);
    // The three scopes used below all store under a scope equal to "book1" but for letter case, so
    // hashes taken for that scope serve every key.
    const uint32_t hash = FormulaHeadIndex::hash("book1", head);
    const bool is_marked = shares_mark(hash) && marked < 40;
    const bool is_last = homes_last(hash) && last < 40;
    // Only the low four bits are asked for here, which puts the home at the end of a 16-slot
    // array. With the mark that fixes 11 bits, about one hash in 2048 if they spread evenly; with
    // eight low bits it would be one in 32768.
    const bool is_both = shares_mark(hash) && (hash & 0xF) == 0xF && both < 16;
    if (!is_marked && !is_last && !is_both) continue;
    marked += is_marked;
    last += is_last;
    both += is_both;
    heads.push_back(head);
  }

  const std::vector<std::string> scopes = {"Book1", "BOOK1", "Book1_GEN_"};
  std::mt19937 random(20261229);
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  PlainTable plain;
  for (int step = 0; step < 5000; ++step) {
    const std::string scope = pick(scopes);
    const std::string head = pick(heads);
    const unsigned operation = random() % 400;
    // One step in 400 clears both tables, about a dozen times in the run; 249 register and 150
    // delete.
    if (operation == 0) {
      formula_list.clear();
      plain.formulas.clear();
    } else if (operation < 250) {
      // The table gets a definition with parameters and the model the bare head. Both reduce to
      // the same key and stored head, so they stay equal.
      ASSERT_EQ(add_formula(scope.c_str(), (head + "(x)").c_str(), nullptr), 0);
      plain.add(scope, head);
    } else {
      delete_formula(scope.c_str(), head.c_str());
      plain.remove(scope, head);
    }
    ASSERT_EQ(formula_list.size(), plain.formulas.size()) << "step " << step;
    const TablePositions positions;
    // Every 64th step asks for all heads, which finds a key lost by an earlier removal that random
    // queries may have missed; the other steps ask for six.
    const bool sweep = step % 64 == 0;
    for (std::size_t query = 0; query < (sweep ? heads.size() : 6); ++query) {
      const std::string asked = sweep ? heads[query] : pick(heads);
      ASSERT_EQ(positions.of(find_formula("book1", asked)), plain.find("book1", asked))
          << '"' << asked << "\" at step " << step;
    }
  }
}
