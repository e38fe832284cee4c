// Tables whose plain walk would take exponential time or a machine stack as
// deep as the table: the analysis finishes promptly and follows any chain.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "formula_engine/analysis/dependency_analysis.h"
#include "formula_engine/engine_state.h"
#include "formula_engine/table/formula_table.h"
#include "tests/formula_engine/table_fixture.h"
#include "tests/formula_engine/thread_stack.h"
#include "tests/formula_engine/tree_dump.h"

namespace {

class DependencyScale : public EmptyTables {
 protected:
  static std::vector<std::string> list_of(const std::string& head) {
    std::vector<std::string> dumps;
    for (const Dependency& dependency : find_formula("Book1", head)->dependencies)
      dumps.push_back(dump(dependency.expression));
    return dumps;
  }
  static double analyse_seconds() {
    const auto start = std::chrono::steady_clock::now();
    do_dependency_analysis();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

// f1 = f2+f2, ..., f40 = s(1)+#r: the plain walk takes 2^40 steps. With
// back references to f1 all forty bodies form one cycle, which is walked
// as a whole for each formula.
TEST_F(DependencyScale, DoublingTableOfDepth40) {
  for (const char* back_reference : {"", "+f1"}) {
    formula_list.clear();
    ASSERT_EQ(add_formula("Book1", "s(p)", nullptr), 0);
    ASSERT_EQ(add_formula("Book1", "r", nullptr), 0);
    for (int k = 1; k < 40; ++k) {
      const std::string next = "f" + std::to_string(k + 1);
      ASSERT_EQ(add_formula("Book1", ("f" + std::to_string(k)).c_str(), (next + "+" + next + back_reference).c_str()),
                0);
    }
    ASSERT_EQ(add_formula("Book1", "f40", "s(1)+#r"), 0);
    EXPECT_LT(analyse_seconds(), 60.0) << "the walk repeats work";
    for (const char* head : {"f1", "f20", "f40"}) {
      EXPECT_EQ(list_of(head), (std::vector<std::string>{"#r", "s{p}(1)"})) << head << back_reference;
    }
  }
}

// c0 = c1+1, ..., c99999 = 2*s(c99998): each list holds s(c99998), found
// 100,000 formulas down, on a thread with the stack of the host's threads.
// With c99999 = s(c0) the chain closes into a ring, as the children of an
// inlined body's root are walked: one cycle of 100,000 bodies that only pass
// the walk on, but for the last.
TEST_F(DependencyScale, ChainOf100000Formulas) {
  const int chain = 100000;
  for (const char* last : {"2*s(c99998)", "s(c0)"}) {
    formula_list.clear();
    ASSERT_EQ(add_formula("Book1", "s(p)", nullptr), 0);
    for (int i = 0; i < chain; ++i) {
      const std::string body = i + 1 < chain ? "c" + std::to_string(i + 1) + "+1" : last;
      ASSERT_EQ(add_formula("Book1", ("c" + std::to_string(i)).c_str(), body.c_str()), 0);
    }
    double seconds = 0;
    run_with_stack(test_thread_stack_size, [&] { seconds = analyse_seconds(); });
    EXPECT_LT(seconds, 120.0) << last;
    const std::string found = std::string("s{p}(") + (last[0] == '2' ? "c99998" : "c0") + ")";
    for (const char* head : {"c0", "c50000", "c99999"})
      EXPECT_EQ(list_of(head), std::vector<std::string>{found}) << last;
  }

  // A ring of 1,000 formulas that each offer a reference: one sweep round
  // the ring lists them all, each in the order of its own walk.
  formula_list.clear();
  ASSERT_EQ(add_formula("Book1", "s(p)", nullptr), 0);
  for (int i = 0; i < 1000; ++i) {
    const std::string body = "c" + std::to_string((i + 1) % 1000) + "+s(" + std::to_string(i % 3) + ")";
    ASSERT_EQ(add_formula("Book1", ("c" + std::to_string(i)).c_str(), body.c_str()), 0);
  }
  run_with_stack(test_thread_stack_size, [&] { do_dependency_analysis(); });
  // c0 meets s(0) first in c999, then s(2) in c998 and s(1) in c997.
  EXPECT_EQ(list_of("c0"), (std::vector<std::string>{"s{p}(1)", "s{p}(2)", "s{p}(0)"}));
  EXPECT_EQ(list_of("c2"), (std::vector<std::string>{"s{p}(2)", "s{p}(0)", "s{p}(1)"}));
}

// Rings of 20,000 formulas that name one reference (f_i = f_(i+1)+r, and
// with chords f_i = f_(i+1)+f_(i+2), r in the last body only), and a chain
// b_i = b_(i+1)+r(i) that ends in #r, which covers every r(i): one record
// in each list (the plain walk would take 20,000 steps for each).
TEST_F(DependencyScale, RingsAndCoveredChainOf20000Formulas) {
  const int size = 20000;
  const auto f = [](int i) { return "f" + std::to_string(i % size); };
  const std::vector<std::pair<std::function<std::string(int)>, std::string>> tables = {
      {[&](int i) { return f(i + 1) + "+r"; }, "r"},
      {[&](int i) { return f(i + 1) + "+" + f(i + 2) + (i + 1 == size ? "+r" : ""); }, "r"},
      {[&](int i) { return i + 1 < size ? f(i + 1) + "+r(" + std::to_string(i) + ")" : std::string("#r"); }, "#r"},
  };
  for (const auto& [body_of, record] : tables) {
    formula_list.clear();
    ASSERT_EQ(add_formula("Book1", "r(p)", nullptr), 0);
    for (int i = 0; i < size; ++i) ASSERT_EQ(add_formula("Book1", f(i).c_str(), body_of(i).c_str()), 0);
    double seconds = 0;
    run_with_stack(test_thread_stack_size, [&] { seconds = analyse_seconds(); });
    EXPECT_LT(seconds, 120.0) << record;
    for (const char* head : {"f0", "f10000", "f19999"})
      EXPECT_EQ(list_of(head), std::vector<std::string>{record}) << head;
  }
}

}  // namespace
