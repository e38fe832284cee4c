// The walks in the process: membership, the qualified printer, the
// Exception texts, and tables whose plain walks would overflow the stack
// (chains of 100,000 formulas) or take 2^40 steps (the doubling table).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formula_engine/engine_state.h"
#include "formula_engine/exception.h"
#include "formula_engine/resolution/qualified_printer.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/walks/cycle_check.h"
#include "formula_engine/walks/dependency_order.h"
#include "formula_engine/walks/entry_list.h"
#include "formula_engine/walks/formulas_met.h"
#include "formula_engine/walks/link_queries.h"
#include "tessary.h"
#include "tests/formula_engine/thread_stack.h"

namespace {

class Walks : public ::testing::Test {
 protected:
  void SetUp() override { formula_list.clear(); }
  void TearDown() override { formula_list.clear(); }

  static void define(const char* scope, const std::string& definition, const char* body) {
    ASSERT_EQ(add_formula(scope, definition.c_str(), body), 0) << definition;
  }

  static void walk_chain(int length);

  static bool no_marks() {
    for (const Formula& formula : formula_list) {
      if ((formula.flags & (FORMULA_VISITING | FORMULA_EXPANDING)) != 0) return false;
    }
    return true;
  }
};

TEST_F(Walks, ListContainsEntry) {
  const struct {
    const char* list;
    const char* entry;
    bool answer;
  } cases[] = {
      {"ab;b;", "b", 1},
      {"f(x);g;", "f", 1},
      {"g;fx;", "f", 0},
      {"a;b", "b", 0},
      {"a;B;", "b", 0},
      {"a;b;", "a;b", 1},
      {"xa;b;a;", "a", 1},
      {"", "a", 0},
      // The empty entry counts where an empty entry or a "(" stands.
      {"", "", 0},
      {";", "", 1},
      {"a;;", "", 1},
      {"a;", "", 0},
      {"a;(", "", 1},
      {"(", "", 1},
      {"a;b;", "", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(list_contains_entry(c.list, c.entry), c.answer) << "\"" << c.list << "\" \"" << c.entry << "\"";
    std::string text = c.list;
    EXPECT_EQ(EntryList(text).contains(c.entry), c.answer) << "\"" << c.list << "\" \"" << c.entry << "\"";
  }
}

// The scan that both walks share: each formula once per take(), in walk
// order, never inside the arguments of a reference; OFFSET's arguments only
// where the walk enters them.
TEST_F(Walks, FormulasMetInABody) {
  define("Book1", "a", "1");
  define("Book1", "b", nullptr);
  define("Book1", "c", "a");
  define("Book2", "d", "1");
  const struct {
    const char* body;
    OffsetArguments offset_arguments;
    const char* heads;
  } cases[] = {
      {"c+b(a,d)+a+c", OffsetArguments::walked, "c;b;a;"},   {"sum(d,#a,x(b,c))", OffsetArguments::skipped, "a;b;c;"},
      {"OFFSET(a,1,0)+b", OffsetArguments::walked, "a;b;"},  {"OFFSET(a,1,0)+b", OffsetArguments::skipped, "b;"},
      {"offset(a)+Offset(c)", OffsetArguments::skipped, ""}, {"1+x", OffsetArguments::walked, ""},
  };
  for (const auto& c : cases) {
    define("Book1", "t", c.body);
    const Expression* body = find_formula("Book1", "t")->body.get();
    FormulasMet met("BOOK1", c.offset_arguments);
    const auto heads = [&met] {
      std::string text;
      for (const Formula* formula : met.take()) text += std::string(formula->head) + ";";
      return text;
    };
    met.collect(body);
    met.collect(body);
    EXPECT_EQ(heads(), c.heads) << c.body << " twice before one take";
    met.collect(body);
    EXPECT_EQ(heads(), c.heads) << c.body << " again after the take";
    delete_formula("Book1", "t");
  }
}

TEST_F(Walks, QualifiedFormulaText) {
  define("Book1", "f(x)", "x+g(1)*(x-g)");
  define("Book1", "g", "-[thisbook]Sheet1!A1%");
  define("Book1", "leaf", nullptr);
  const struct {
    const char* head;
    const char* text;
  } cases[] = {
      {"f", "x+BOOK1.g(1)*( x-BOOK1.g )"},
      {"G(1)", "-thisbook[]Sheet1!A1%"},
      {"leaf", ""},
      {"nothing", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qualified_formula_text("BOOK1", c.head, 0), c.text) << c.head;
    EXPECT_EQ(qualified_formula_text("BOOK1", c.head, 1), qualified_formula_text("BOOK1", c.head, 0)) << c.head;
  }
}

// The Exception texts name the source units of the walks.
TEST_F(Walks, NullArgumentsThrow) {
  const auto thrown_text = [](auto&& work) -> std::string {
    try {
      work();
    } catch (const Exception& e) {
      EXPECT_EQ(e.code, ERR_NULL_ARGUMENT);
      return e.text;
    }
    return "nothing thrown";
  };
  const std::string analysis = "file: df_analysis/df_analysis.cpp  fn:   line: ";
  EXPECT_EQ(thrown_text([] { check_cyclic(nullptr, "f"); }).substr(0, analysis.size()), analysis);
  EXPECT_EQ(thrown_text([] { check_cyclic("Book1", nullptr); }).substr(0, analysis.size()), analysis);
  EXPECT_EQ(thrown_text([] { get_dependency_order(nullptr); }).substr(0, analysis.size()), analysis);
  EXPECT_EQ(thrown_text([] { is_dde_format(nullptr, "f"); }).substr(0, analysis.size()), analysis);
  EXPECT_EQ(thrown_text([] { get_link_files(nullptr); }).substr(0, analysis.size()), analysis);
  const std::string resolve = "file: df_analysis/df_resolve.cpp  fn:   line: ";
  EXPECT_EQ(thrown_text([] { qualified_formula_text(nullptr, "f", 0); }).substr(0, resolve.size()), resolve);
}

// f0 = f1+[B0]A1, f1 = f2+[B1]A1, ... : every walk that follows references
// runs along the whole chain, on a thread with the stack of the host's
// threads.
TEST_F(Walks, ChainOf100000Formulas) {
  constexpr int chain_length = 100000;
  for (int i = chain_length - 1; i >= 0; --i) {
    const std::string body =
        i + 1 < chain_length ? "f" + std::to_string(i + 1) + "+[B" + std::to_string(i) + "]A1" : "1";
    define("Book1", "f" + std::to_string(i), body.c_str());
  }
  run_with_stack(test_thread_stack_size, [] { walk_chain(chain_length); });
}

void Walks::walk_chain(int length) {
  EXPECT_EQ(check_cyclic("Book1", "f0"), 0);

  const std::string order = get_dependency_order("Book1");
  EXPECT_TRUE(no_marks());
  std::string expected;
  for (int i = length - 1; i >= 0; --i) expected += "f" + std::to_string(i) + ";";
  EXPECT_EQ(order, expected);
  char buffer[TESSARY_BUFFER_SIZE] = "untouched";
  EXPECT_EQ(KSTR_GetDependencyOrder("Book1", buffer), -2);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_TRUE(no_marks()) << "marks left by the walk that stopped at the limit";

  std::string links;
  for (int i = 0; i + 1 < length; ++i) links += "B" + std::to_string(i) + ";";
  EXPECT_EQ(get_link_files("Book1"), links);
  EXPECT_EQ(KSTR_GetLinkFiles("Book1", buffer), -2);

  // The last formula closes the chain into a cycle.
  ASSERT_EQ(add_formula("Book1_GEN_", ("f" + std::to_string(length - 1)).c_str(), "f0"), 0);
  EXPECT_EQ(check_cyclic("Book1", "f0"), 1);
  EXPECT_EQ(check_cyclic("Book1", "f5"), 1);
  EXPECT_TRUE(no_marks());
  EXPECT_EQ(get_dependency_order("Book1").size(), expected.size());
  EXPECT_TRUE(no_marks());
}

// f1 = f2+f2, f2 = f3+f3, ..., f40 = 1: each body names the next twice, so
// the plain walks take 2^40 steps.
TEST_F(Walks, DoublingTableOfDepth40) {
  constexpr int nesting_depth = 40;
  define("Book1", "f" + std::to_string(nesting_depth), "[Last]A1");
  std::string expected = "f" + std::to_string(nesting_depth) + ";";
  for (int i = nesting_depth - 1; i >= 1; --i) {
    const std::string next = "f" + std::to_string(i + 1);
    define("Book1", "f" + std::to_string(i), (next + "+" + next).c_str());
    expected += "f" + std::to_string(i) + ";";
  }
  EXPECT_EQ(check_cyclic("Book1", "f1"), 0);
  EXPECT_EQ(get_dependency_order("Book1"), expected);
  EXPECT_EQ(get_link_files("Book1"), "Last;");
  EXPECT_EQ(is_dde_format("Book1", "f1"), 0);
  EXPECT_TRUE(no_marks());
}

// f0 = f1(c), f1 = f2(c), ..., f99999 = f0(c): each formula of the scope's
// list is met again through the ring, whose walks skipped the first one.
TEST_F(Walks, RingOf100000Formulas) {
  constexpr int chain_length = 100000;
  define("Book1", "c", nullptr);
  for (int i = 0; i < chain_length; ++i) {
    define("Book1", "f" + std::to_string(i), ("f" + std::to_string((i + 1) % chain_length) + "(c)").c_str());
  }
  std::string expected = "c;";
  for (int i = chain_length - 2; i >= 0; --i) expected += "f" + std::to_string(i) + ";";
  expected += "f" + std::to_string(chain_length - 1) + ";";
  EXPECT_EQ(get_dependency_order("Book1"), expected);
  EXPECT_EQ(check_cyclic("Book1", "f7"), 1);
  EXPECT_TRUE(no_marks());
}

// c0 = c1, ..., c99999 = c0, g = c0+1 and L0 = g(c0), ..., L999 = g(c0),
// registered last: each L meets the ring through g and once more through
// the argument of the call of g, after the first L has listed the ring.
TEST_F(Walks, ListedFormulasMeetingARingOf100000) {
  constexpr int ring_size = 100000;
  constexpr int listed_formulas = 1000;
  for (int i = 0; i < ring_size; ++i) {
    define("Book1", "c" + std::to_string(i), ("c" + std::to_string((i + 1) % ring_size)).c_str());
  }
  define("Book1", "g", "c0+1");
  for (int j = 0; j < listed_formulas; ++j) define("Book1", "L" + std::to_string(j), "g(c0)");
  std::string expected;
  for (int i = ring_size - 1; i >= 0; --i) expected += "c" + std::to_string(i) + ";";
  expected += "g;";
  for (int j = listed_formulas - 1; j >= 0; --j) expected += "L" + std::to_string(j) + ";";
  EXPECT_EQ(get_dependency_order("Book1"), expected);
  EXPECT_TRUE(no_marks());
}

// a0 = a1(n0), ..., a99999 = a0(n99999), n_i = a_i+1, the a registered
// last: the first of them leaves its own argument n99999 unwalked, and the
// next one lists it when the ring brings it back to a99999.
TEST_F(Walks, ArgumentRingOf100000Formulas) {
  constexpr int chain_length = 100000;
  const auto a = [](int i) { return "a" + std::to_string(i); };
  const auto n = [](int i) { return "n" + std::to_string(i); };
  for (int i = 0; i < chain_length; ++i) define("Book1", n(i), (a(i) + "+1").c_str());
  for (int i = 0; i < chain_length; ++i) define("Book1", a(i), (a((i + 1) % chain_length) + "(" + n(i) + ")").c_str());
  std::string expected;
  for (int i = chain_length - 2; i >= 0; --i) expected += n(i) + ";" + a(i) + ";";
  expected += a(chain_length - 1) + ";" + n(chain_length - 1) + ";";
  EXPECT_EQ(get_dependency_order("Book1"), expected);
  EXPECT_TRUE(no_marks());
}

// b0 = d(f), b_j = d(b_(j-1)), d = b99999, f = b0(y), y without a body,
// listed f, b0, ..., b99999: the b wait for f, and each b of the list finds
// that every way back from d passes through itself.
TEST_F(Walks, BlockedRingOf100000Formulas) {
  constexpr int chain_length = 100000;
  const auto b = [](int j) { return "b" + std::to_string(j); };
  define("Book1", "y", nullptr);
  define("Book1", "d", b(chain_length - 1).c_str());
  for (int j = chain_length - 1; j >= 1; --j) define("Book1", b(j), ("d(" + b(j - 1) + ")").c_str());
  define("Book1", b(0), "d(f)");
  define("Book1", "f", (b(0) + "(y)").c_str());
  std::string expected;
  for (int j = 1; j < chain_length; ++j) expected += b(j) + ";";
  expected += "d;b0;f;y;";
  EXPECT_EQ(get_dependency_order("Book1"), expected);
  EXPECT_TRUE(no_marks());
}

}  // namespace
