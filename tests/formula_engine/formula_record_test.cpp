/*
 * Pins down how a formula record is compared, created, copied, assigned and released. Two tables
 * cover the head taken from a definition and the equality built on scope and head. The remaining
 * tests follow ownership of the texts: a copy or an assignment must give the target texts of its
 * own, and a release must leave the fields null.
 */
#include "formula_engine/records/formula_record.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/formula_engine/host_record.h"

namespace {

TEST(RecordHead, CutsAtTheFirstSeparatorAfterTheFirstOtherCharacter) {
  struct Case {
    const char* definition;
    const char* head;
  };
  // Leading spaces, tabs and parentheses belong to the head. In "  f (x)" the cut comes only at
  // the space after f, giving "  f"; "((" has no other character, so it stays whole.
  const Case cases[] = {
      {"f(x)", "f"},      {"f (x)", "f"},
      {"f\t(x)", "f"},    {"my f(x)", "my"},
      {"  f (x)", "  f"}, {"\t(f(x", "\t(f"},
      {"((", "(("},       {"", ""},
      {" ", " "},         {"f", "f"},
      {"**", "**"},       {"** (a)", "**"},
      {"f(x) g", "f"},    {"\x80\xff(x)", "\x80\xff"},
  };
  for (const Case& c : cases) EXPECT_EQ(record_head(c.definition), c.head) << '"' << c.definition << '"';
}

TEST(RecordEquality, SameScopeAndSameHeadIgnoringCaseOrAnyHead) {
  struct Case {
    const char* scope_a;
    const char* definition_a;
    const char* scope_b;
    const char* definition_b;
    bool equal;
  };
  // `**` stands for any head but never for another scope, and it matches even an absent
  // definition.
  const Case cases[] = {
      {"Book1", "f(x)", "BOOK1", "F (y)", true}, {"Book1", "f(x)", "Book1", "fx(x)", false},
      {"Book1", "f(x)", "Book2", "f(x)", false}, {"Book1", "my f(x)", "Book1", "my g", true},
      {"Book1", "f(x)", "Book1", "**", true},    {"Book1", "**", "Book1", "g", true},
      {"Book1", "** (x)", "Book1", "g", true},   {"Book1", " **", "Book1", "g", false},
      {"Book1", "**", "Book2", "g", false},      {"B\xfc", "f", "B\xdc", "f", false},  // only A-Z fold
      {"Book[1]", "f", "book{1}", "f", false},   {nullptr, "f", "", "f", true},        // absent texts compare as empty
      {nullptr, nullptr, "", "", true},          {"Book1", nullptr, "Book1", "f", false},
      {"Book1", nullptr, "Book1", "**", true},
  };
  for (const Case& c : cases) {
    HostRecord a(c.scope_a, c.definition_a);
    HostRecord b(c.scope_b, c.definition_b);
    EXPECT_EQ(a.record == b.record, c.equal) << c.scope_a << " " << c.definition_a << " / " << c.definition_b;
    // Checked in both directions since the wildcard may be on either side.
    EXPECT_EQ(b.record == a.record, c.equal);
  }
}

TEST(RecordDefaults, TriplesAreZeroZeroMinus4142AndTextsAbsent) {
  FormulaRecord record = make_record("Book1", nullptr);
  EXPECT_EQ(bytes_of(record.scope), "Book1");
  for (BSTR* text : text_fields(record))
    if (text != &record.scope) {
      EXPECT_EQ(*text, nullptr);
    }
  for (const FormulaRecordBlock* block : {&record.block1, &record.block2}) {
    for (int32_t value : block->sextet.values) EXPECT_EQ(value, 0);
    for (const BlockTriple& triple : block->triples) {
      EXPECT_EQ(triple.values[0], 0);
      EXPECT_EQ(triple.values[1], 0);
      EXPECT_EQ(triple.values[2], -4142);
    }
  }
  release_record(record);
  for (BSTR* text : text_fields(record)) EXPECT_EQ(*text, nullptr);
}

TEST(RecordCopy, MakesNewTextsOfTheBytesUpToTheFirstZeroAndKeepsEveryInteger) {
  HostRecord host("Book1", "f(x)", "x+1");
  host.fill_rest(7);
  SysFreeString(host.record.extra2);
  // The explicit length keeps all five bytes in the host's text, while the copy must stop after
  // "ab".
  host.record.extra2 = SysAllocStringByteLen("ab\0cd", 5);  // a zero byte inside
  SysFreeString(host.record.block2.text1);
  host.record.block2.text1 = nullptr;

  // Starts from null texts, since the struct assignment below would drop a held text without
  // freeing it.
  HostRecord copy(nullptr, nullptr);
  copy.record = copy_record(host.record);

  EXPECT_EQ(bytes_of(copy.record.extra2), "ab");
  EXPECT_EQ(copy.record.block2.text1, nullptr);
  // The host's text still has the bytes after the zero, so it is cut to "ab" before the whole
  // records are compared.
  SysFreeString(host.record.extra2);
  host.record.extra2 = host_text("ab");
  EXPECT_EQ(copy.dump(), host.dump());
  const auto host_texts = text_fields(host.record);
  const auto copy_texts = text_fields(copy.record);
  for (std::size_t i = 0; i < host_texts.size(); ++i)
    if (*host_texts[i] != nullptr) {
      EXPECT_NE(*copy_texts[i], *host_texts[i]) << "field " << i;
    }
}

TEST(RecordAssign, ReleasesTheTargetsTextsAndCopiesAndIgnoresSelfAssignment) {
  HostRecord from("Book1", "f(x)", "x+1");
  from.fill_rest(3);
  HostRecord to("Other", "g", "2");
  to.fill_rest(100);

  assign_record(to.record, from.record);  // the old texts of `to` must not leak
  EXPECT_EQ(to.dump(), from.dump());

  // Releasing the target before copying would destroy the source here, so the pointer itself must
  // survive.
  const BSTR body = to.record.body;
  assign_record(to.record, to.record);
  EXPECT_EQ(to.record.body, body);
  EXPECT_EQ(to.dump(), from.dump());

  assign_block(to.record.block1, to.record.block1);
  EXPECT_EQ(to.dump(), from.dump());
  // Uses the other block on purpose: block1 already equals the source's block1, so copying that
  // one would prove nothing.
  assign_block(to.record.block1, from.record.block2);
  EXPECT_EQ(bytes_of(to.record.block1.text1), bytes_of(from.record.block2.text1));
  EXPECT_EQ(to.record.block1.values[0], from.record.block2.values[0]);
  EXPECT_EQ(to.record.block1.triples[5].values[2], from.record.block2.triples[5].values[2]);
}

}  // namespace
