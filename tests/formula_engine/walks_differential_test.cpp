// The engine's walks against the plain algorithms (plain_formula_walks.h) on
// random formula tables: every answer, every text and the marks left behind
// must be the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "formula_engine/engine_state.h"
#include "formula_engine/walks/cycle_check.h"
#include "formula_engine/walks/dependency_order.h"
#include "formula_engine/walks/entry_list.h"
#include "formula_engine/walks/link_queries.h"
#include "tessary.h"
#include "tests/formula_engine/plain_formula_walks.h"
#include "tests/formula_engine/random_blocked_rings.h"
#include "tests/formula_engine/random_formula_tables.h"
#include "tests/formula_engine/random_listed_rings.h"

namespace {

// Tables of each kind per run; the environment variable
// WALKS_DIFFERENTIAL_TABLES asks for more (or fewer).
uint32_t table_count() {
  const char* count = std::getenv("WALKS_DIFFERENTIAL_TABLES");
  return count != nullptr ? static_cast<uint32_t>(std::strtoul(count, nullptr, 10)) : 3000;
}

// The answer of a text export for a plain text: its length, or -2.
int32_t expected_text_result(const std::string& text) {
  return text.size() > 1023 ? -2 : static_cast<int32_t>(text.size());
}

class WalksDifferential : public ::testing::Test {
 protected:
  void TearDown() override {
    formula_list.clear();
    range_item_list.clear();
  }

  static void expect_plain_answers(const RandomTable& table);
};

TEST_F(WalksDifferential, EveryExportAnswersAsThePlainWalks) {
  const uint32_t tables = table_count();
  for (uint32_t seed = 1; seed <= tables; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    expect_plain_answers(make_random_table(seed));
    if (HasFatalFailure()) return;
  }
}

// Formulas of the scope's list that meet a ring through g and once more
// through their arguments, as L = g(c0) with c0 = c1, c1 = c0, g = c0+1.
TEST_F(WalksDifferential, ListedFormulasReachingRingsAnswerAsThePlainWalks) {
  const uint32_t tables = table_count();
  for (uint32_t seed = 1; seed <= tables; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    expect_plain_answers(make_random_listed_ring(seed));
    if (HasFatalFailure()) return;
  }
}

// Formulas of a ring that all wait for a formula listed before them, and
// formulas of the list among them whose every way back passes through
// themselves, as b0 = d(f), b1 = d(b0), d = b1, f = b0(y).
TEST_F(WalksDifferential, ListedFormulasBlockingTheirRingAnswerAsThePlainWalks) {
  const uint32_t tables = table_count();
  for (uint32_t seed = 1; seed <= tables; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    expect_plain_answers(make_random_blocked_ring(seed));
    if (HasFatalFailure()) return;
  }
}

void WalksDifferential::expect_plain_answers(const RandomTable& table) {
  register_table(table);
  const std::vector<int32_t> flags = formula_flags();
  SCOPED_TRACE(table.describe());
  for (const std::string& scope : table.query_scopes) {
    SCOPED_TRACE("scope \"" + scope + "\"");
    const std::string order = plain::get_dependency_order(scope.c_str());
    ASSERT_EQ(formula_flags(), flags);
    ASSERT_EQ(get_dependency_order(scope.c_str()), order);
    ASSERT_EQ(formula_flags(), flags);
    char buffer[TESSARY_BUFFER_SIZE];
    ASSERT_EQ(KSTR_GetDependencyOrder(scope.c_str(), buffer), expected_text_result(order));

    const std::string links = plain::get_link_files(scope.c_str());
    ASSERT_EQ(get_link_files(scope.c_str()), links);
    ASSERT_EQ(KSTR_GetLinkFiles(scope.c_str(), buffer), expected_text_result(links));

    for (const std::string& name : table.query_names) {
      SCOPED_TRACE("name \"" + name + "\"");
      ASSERT_EQ(KSTR_CheckCyclic(scope.c_str(), name.c_str()), plain::check_cyclic(scope.c_str(), name.c_str()));
      ASSERT_EQ(formula_flags(), flags);
      ASSERT_EQ(KSTR_IsDdeFormat(scope.c_str(), name.c_str()), plain::is_dde_format(scope.c_str(), name.c_str()));
    }
  }
}

// Random lists and entries over a small alphabet that holds the separators:
// the test of a growing EntryList, the engine's list_contains_entry and the
// plain scan agree.
TEST_F(WalksDifferential, MembershipAnswersAsTheScan) {
  const std::vector<std::string> entries = {"", "a", "b", "ab", "a;b", "b;", ";", "a(b", "(", "A", "ba"};
  uint32_t state = 7;
  const auto next = [&state](std::size_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    EntryList list(text);
    const bool with_parenthesis = next(4) == 0;
    for (int step = 0; step < 12; ++step) {
      const std::string& entry = entries[next(entries.size())];
      if (!with_parenthesis && entry.find('(') != std::string::npos) continue;
      for (const std::string& probe : entries) {
        ASSERT_EQ(list.contains(probe), plain::list_contains_entry(text, probe))
            << "list \"" << text << "\" entry \"" << probe << "\"";
        ASSERT_EQ(list_contains_entry(text, probe), plain::list_contains_entry(text, probe));
      }
      if (next(2) == 0) {
        list.append(entry);
      } else {
        list.add(entry);
      }
    }
  }
}

}  // namespace
