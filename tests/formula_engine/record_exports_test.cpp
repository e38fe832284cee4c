// KSTR_RetreiveFormula and KSTR_IsFormulaExists over records put into the
// store directly.
#include <gtest/gtest.h>

#include <string>

#include "formula_engine/engine_state.h"
#include "tessary.h"
#include "tests/formula_engine/host_record.h"

namespace {

class RecordExports : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* scope : {"Book1", "Book2"}) remove_formula_records(scope);
  }

  // Stores a record of the scope and definition whose other fields derive
  // from seed.
  static void store(const char* scope, const char* definition, int32_t seed) {
    HostRecord record(scope, definition, ("body " + std::to_string(seed)).c_str());
    record.fill_rest(seed);
    formula_record_list.append(record.record);
  }
  // What a record of seed holds besides its scope and definition.
  static std::string filled(const char* scope, const char* definition, int32_t seed) {
    HostRecord record(scope, definition, ("body " + std::to_string(seed)).c_str());
    record.fill_rest(seed);
    return record.dump();
  }
};

TEST_F(RecordExports, RetreiveFillsFromTheOldestEqualRecordAndKeepsTheCallersKey) {
  store("Book1", "f(x)", 1);
  store("Book1", "f(x)", 2);
  store("Book1", "g(x)", 3);
  store("Book2", "**", 4);
  store("Book2", "h", 5);
  struct Case {
    const char* scope;
    const char* definition;
    int32_t seed;  // 0: not found
  };
  const Case cases[] = {
      {"Book1", "f(x)", 1},  {"BOOK1", "F (y)", 1}, {"Book1", "g", 3},  {"Book1", "fx(x)", 0},
      {"Book1", "**", 1},    {"Book2", "h", 4},     {"book2", "zz", 4}, {"Book3", "**", 0},
      {"Book1", nullptr, 0}, {nullptr, "f", 0},     {"Book1 ", "f", 0},
  };
  for (const Case& c : cases) {
    HostRecord host(c.scope, c.definition, "the host's body");
    host.fill_rest(99);
    const std::string before = host.dump();
    ASSERT_EQ(KSTR_RetreiveFormula(&host.record), c.seed != 0 ? 1 : 0) << c.scope << " " << c.definition;
    EXPECT_EQ(host.dump(), c.seed != 0 ? filled(c.scope, c.definition, c.seed) : before)
        << c.scope << " " << c.definition;
  }
}

TEST_F(RecordExports, RetreiveReleasesTheHostsTextsAndHandsOverNewOnes) {
  store("Book1", "f(x)", 1);
  HostRecord host("Book1", "f(x)");
  host.fill_rest(2);
  const auto fields = text_fields(host.record);

  ASSERT_EQ(KSTR_RetreiveFormula(&host.record), 1);

  // The old texts are released (a leak or a double release shows under the
  // sanitizers and valgrind); the new ones are the host's own: a second fill
  // releases them again, and the host releases the last ones.
  for (std::size_t i = 0; i < fields.size(); ++i) ASSERT_NE(*fields[i], nullptr) << "field " << i;
  ASSERT_EQ(KSTR_RetreiveFormula(&host.record), 1);
  EXPECT_EQ(host.dump(), filled("Book1", "f(x)", 1));
  const FormulaRecord* stored = formula_record_list.find(host.record);
  ASSERT_NE(stored, nullptr);
  EXPECT_NE(host.record.body, stored->body);
  EXPECT_NE(host.record.block2.text2, stored->block2.text2);
}

TEST_F(RecordExports, RetreiveOfANullRecordFails) { EXPECT_EQ(KSTR_RetreiveFormula(nullptr), -1); }

TEST_F(RecordExports, IsFormulaExistsTellsWhetherARecordOfTheScopeIsStored) {
  store("Book1", "f(x)", 1);
  store(nullptr, "g", 2);
  EXPECT_EQ(KSTR_IsFormulaExists("Book1"), 1);
  EXPECT_EQ(KSTR_IsFormulaExists("bOOK1"), 1);
  EXPECT_EQ(KSTR_IsFormulaExists("Book2"), 0);
  EXPECT_EQ(KSTR_IsFormulaExists(""), 1);  // the record without a scope
  EXPECT_EQ(KSTR_IsFormulaExists(nullptr), 0);
  remove_formula_records("");
  EXPECT_EQ(KSTR_IsFormulaExists(""), 0);
  remove_formula_records("BOOK1");
  EXPECT_EQ(KSTR_IsFormulaExists("Book1"), 0);
}

}  // namespace
