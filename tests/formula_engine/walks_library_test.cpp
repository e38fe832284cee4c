// The cycle check, evaluation order, DDE and link exports called by name in
// the built library, as the host calls them. Each case registers its
// formulas under a scope of its own, so the cases do not meet in the
// library's table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tessary.h"
#include "tests/support/tessary_library_test.h"

namespace {

// The exports that write a scope's list into the caller's buffer.
using TextResult = decltype(&KSTR_GetDependencyOrder);
static_assert(std::is_same_v<TextResult, decltype(&KSTR_GetLinkFiles)>);

// A definition and its body (null: registered without a body).
using Definitions = std::vector<std::pair<const char*, const char*>>;

class WalksLibrary : public TessaryLibraryTest {
 protected:
  static void SetUpTestSuite() {
    TessaryLibraryTest::SetUpTestSuite();
    ASSERT_TRUE(library->loaded()) << library->error();
    add_formula = TESSARY_EXPORT(KSTR_AddFormula);
    check_cyclic = TESSARY_EXPORT(KSTR_CheckCyclic);
    is_dde_format = TESSARY_EXPORT(KSTR_IsDdeFormat);
    dependency_order = TESSARY_EXPORT(KSTR_GetDependencyOrder);
    link_files = TESSARY_EXPORT(KSTR_GetLinkFiles);
    ASSERT_TRUE(add_formula && check_cyclic && is_dde_format && dependency_order && link_files);
  }

  // A scope that no other case uses.
  static std::string new_scope() { return "Case" + std::to_string(++scopes_made); }

  static void define(const std::string& scope, const Definitions& definitions) {
    for (const auto& [definition, body] : definitions) {
      ASSERT_EQ(add_formula(scope.c_str(), definition, body), 0) << definition << " = " << (body ? body : "NULL");
    }
  }

  // The text result of export for scope, with its answer.
  static std::pair<int32_t, std::string> text_of(TextResult export_function, const std::string& scope) {
    char buffer[TESSARY_BUFFER_SIZE];
    std::memset(buffer, '#', sizeof buffer);
    const int32_t result = export_function(scope.c_str(), buffer);
    if (result < 0) return {result, std::string(buffer, 8)};
    return {result, buffer};
  }

  static inline decltype(&KSTR_AddFormula) add_formula = nullptr;
  static inline decltype(&KSTR_CheckCyclic) check_cyclic = nullptr;
  static inline decltype(&KSTR_IsDdeFormat) is_dde_format = nullptr;
  static inline TextResult dependency_order = nullptr;
  static inline TextResult link_files = nullptr;
  static inline int scopes_made = 0;
};

TEST_F(WalksLibrary, CheckCyclic) {
  const struct {
    Definitions definitions;
    std::vector<std::pair<const char*, int32_t>> answers;
  } cases[] = {
      {{{"f", "g(1)+2"}, {"g", "f(3)"}}, {{"f", 1}, {"g", 1}, {"F(1,2)", 1}, {"#g", 1}, {"g(x)", 1}}},
      // The cycle need not pass through the formula checked.
      {{{"f", "h(1)"}, {"h", "h(2)+1"}}, {{"f", 1}}},
      // The arguments of OFFSET and of a call of a formula are not followed.
      {{{"f", "OFFSET(g(1),1,0)"}, {"g", "f(2)"}}, {{"f", 0}, {"g", 0}}},
      {{{"f", "g(h(1))"}, {"g", "2"}, {"h", "f(1)"}}, {{"f", 0}, {"h", 0}}},
      // A formula named offset is followed like any other.
      {{{"f", "offset(1)"}, {"offset", "f"}}, {{"f", 1}}},
      // Leaf formulas, unknown names and formulas that reach a cycle only
      // through a formula they do not reach.
      {{{"leaf", nullptr}, {"empty", ""}, {"f", "leaf+1"}, {"g", "f+f+OFFSET(g,1,0)"}},
       {{"leaf", 0}, {"empty", 0}, {"f", 0}, {"g", 0}, {"nothing", 0}}},
  };
  for (const auto& c : cases) {
    const std::string scope = new_scope();
    define(scope, c.definitions);
    for (const auto& [name, answer] : c.answers)
      EXPECT_EQ(check_cyclic(scope.c_str(), name), answer) << scope << " " << name;
  }
  // Only formulas of the scope asked are followed.
  const std::string a = new_scope(), b = new_scope();
  define(a, {{"f", "g"}});
  define(b, {{"g", "f"}, {"f", "1"}});
  EXPECT_EQ(check_cyclic(a.c_str(), "f"), 0);
  EXPECT_EQ(check_cyclic(nullptr, "f"), -1);
  EXPECT_EQ(check_cyclic(a.c_str(), nullptr), -1);
}

TEST_F(WalksLibrary, DependencyOrder) {
  const struct {
    Definitions definitions;
    const char* order;
  } cases[] = {
      {{{"a", "b+1"}, {"b", "2"}}, "b;a;"},
      {{{"b", "2"}, {"a", "b+1"}}, "b;a;"},
      // h, used only inside the arguments of the call of g, comes after f.
      {{{"h", "1"}, {"f", "g(h(1))"}, {"g", "2"}}, "g;f;h;"},
      // Two bodies that refer to each other.
      {{{"f", "g(1)"}, {"g", "f(1)"}}, "f;g;"},
      // A followed body whose root is a call has the call's arguments walked.
      {{{"h", "2"}, {"g", "1"}, {"f", "g(h)"}, {"k", "f"}}, "g;h;f;k;"},
      // f, walked first as a formula of the list, is walked again through g
      // from k: now with the second pass, which reaches h.
      {{{"h", "1"}, {"g", "f"}, {"k", "g"}, {"f", "g(h)"}}, "g;f;h;k;"},
      // The b wait for b1, and b1 for b0. b2 of the list meets d, which
      // stands for b1, but every way from d back to b1 passes through b2:
      // nothing more is walked, and f comes before y.
      {{{"b3", "d(b2)"},
        {"d", "b4"},
        {"y", nullptr},
        {"f", "b0(y)"},
        {"b2", "d(b1)"},
        {"b0", "d(f)"},
        {"b4", "d(b3)"},
        {"b1", "d(b0,b4)"}},
       "b2;b3;b4;d;b1;b0;f;y;"},
      // Leaf formulas are listed where they are met; heads as registered.
      {{{"Leaf", nullptr}, {"F(x)", "leaf*x+#leaf"}}, "Leaf;F;"},
      // Formulas of other scopes are never listed.
      {{{"f", "Elsewhere+1"}}, "f;"},
      {{}, ""},
  };
  define("Elsewhere", {{"Elsewhere", "1"}});
  for (const auto& c : cases) {
    const std::string scope = new_scope();
    define(scope, c.definitions);
    const auto [result, text] = text_of(dependency_order, scope);
    EXPECT_EQ(text, c.order) << scope;
    EXPECT_EQ(result, static_cast<int32_t>(std::strlen(c.order))) << scope;
  }
  EXPECT_EQ(text_of(dependency_order, "NoSuchScope"), std::make_pair(int32_t{0}, std::string()));
  char buffer[TESSARY_BUFFER_SIZE];
  EXPECT_EQ(dependency_order(nullptr, buffer), -1);
}

// 93 heads of ten characters make a list of 1023 characters; a 94th one
// makes it too long, and the buffer is left as it was.
TEST_F(WalksLibrary, LongListsAreRefused) {
  const std::string scope = new_scope();
  std::string expected;
  for (int i = 0; i < 94; ++i) {
    char head[16];
    std::snprintf(head, sizeof head, "h%09d", i);
    define(scope, {{head, "1"}});
    if (i < 93) expected = std::string(head) + ";" + expected;
    if (i == 92) {
      EXPECT_EQ(text_of(dependency_order, scope), std::make_pair(int32_t{1023}, expected));
    }
  }
  EXPECT_EQ(text_of(dependency_order, scope), std::make_pair(int32_t{-2}, std::string(8, '#')));

  // The same limit for the link list: 93 books of ten characters.
  const std::string links = new_scope();
  for (int i = 0; i < 93; ++i) {
    const std::string book = "[B" + std::to_string(100000000 + i) + "]A1";
    define(links, {{book.c_str(), book.c_str()}});
  }
  EXPECT_EQ(text_of(link_files, links).first, 1023);
  define(links, {{"g", "[Book1]A1"}});
  EXPECT_EQ(text_of(link_files, links), std::make_pair(int32_t{-2}, std::string(8, '#')));
}

TEST_F(WalksLibrary, IsDdeFormat) {
  const struct {
    const char* body;
    int32_t answer;
  } cases[] = {
      {"Srv|Topic!Item", 1},
      {"Srv|Topic", 0},
      {"Topic!Item", 0},
      {"Srv|-Topic", 1},
      {"Srv|f()", 1},
      {"Srv|f(a,)", 1},
      {"Srv|[Book]Sheet!A1", 1},
      {"1+Srv|Topic!Item", 1},
      {"-Srv|Topic", 0},
      {"SUM(-1)+Srv|T", 0},
      {nullptr, 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    const std::string scope = new_scope();
    define(scope, {{"Dde(x)", c.body}});
    for (const char* name : {"Dde", "Dde(x)", "DDE(1,2)", "#Dde"}) {
      EXPECT_EQ(is_dde_format(scope.c_str(), name), c.answer) << (c.body ? c.body : "NULL") << " as " << name;
    }
    EXPECT_EQ(is_dde_format(scope.c_str(), "Other"), 0);
  }
  EXPECT_EQ(is_dde_format(nullptr, "Dde"), -1);
  EXPECT_EQ(is_dde_format("Book1", nullptr), -1);
}

TEST_F(WalksLibrary, GetLinkFiles) {
  const struct {
    const char* scope;
    Definitions definitions;
    const char* query;  // null: the scope itself
    const char* links;
  } cases[] = {
      {"Book3", {{"f", "[Book1.xls]Sheet1!A1+Book2!B1+thisbook!C1"}}, nullptr, "Book1.xls;Book2;Book3;"},
      {"LinkA", {{"f", "Srv|Topic!Item"}}, nullptr, ""},
      {"LinkB", {{"f", "[Book]Sheet!A1"}}, nullptr, "Book;"},
      {"LinkC", {{"f", "Book2!A1+Book2!B1+BOOK2!C1"}, {"g", "[Book2]A1+[Book4]A1"}}, nullptr, "Book2;Book4;BOOK2;"},
      // The formula's own scope as stored, whatever the caller's letter case.
      {"LinkD", {{"f", "ThisWorkbook!A1+[this]A1"}}, "LINKD", "LinkD;"},
      {"LinkE", {{"f", nullptr}, {"g", "Book9!A1"}}, nullptr, "Book9;"},
      // A this-book word in the empty scope adds no empty entry.
      {"", {{"empty_scope_links", "thisbook!A1+Book5!A1"}}, nullptr, "Book5;"},
      {"LinkF", {}, nullptr, ""},
  };
  define("LinkOther", {{"f", "[Elsewhere]A1"}});
  for (const auto& c : cases) {
    define(c.scope, c.definitions);
    const auto [result, text] = text_of(link_files, c.query ? c.query : c.scope);
    EXPECT_EQ(text, c.links) << c.scope;
    EXPECT_EQ(result, static_cast<int32_t>(std::strlen(c.links))) << c.scope;
  }
  char buffer[TESSARY_BUFFER_SIZE];
  EXPECT_EQ(link_files(nullptr, buffer), -1);
}

}  // namespace
