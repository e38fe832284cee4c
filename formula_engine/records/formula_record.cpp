/*
 * Copies, releases and compares formula records, whose texts are byte strings stored in BSTRs
 * rather than wide characters. Each record owns its texts, so copies are deep and assignment
 * releases the old texts first. Nothing here throws: a text that cannot be copied becomes null,
 * and text_of() reads null as empty.
 */
#include "formula_engine/records/formula_record.h"

#include <cstring>
#include <limits>

#include "frame/name_compare.h"
#include "platform/automation.h"

namespace {

void release_text(BSTR& text) noexcept {
  SysFreeString(text);
  // Nulling the pointer makes a second release harmless, since SysFreeString ignores null.
  text = nullptr;
}

bool is_head_separator(char c) { return c == ' ' || c == '\t' || c == '('; }

}  // namespace

// The copy ends at the first zero byte. Null comes back for a null text, a failed allocation or a
// length beyond UINT, which the cast would otherwise cut short.
BSTR copy_text(const char* text) noexcept {
  if (text == nullptr) return nullptr;
  const std::size_t length = std::strlen(text);
  if (length > std::numeric_limits<UINT>::max()) return nullptr;
  return SysAllocStringByteLen(text, static_cast<UINT>(length));
}

BSTR copy_text(BSTR text) noexcept { return copy_text(reinterpret_cast<const char*>(text)); }

std::string_view text_of(BSTR text) noexcept {
  if (text == nullptr) return {};
  return reinterpret_cast<const char*>(text);
}

BlockTriple default_triple() noexcept { return BlockTriple{{0, 0, triple_default_third}}; }

FormulaRecordBlock default_block() noexcept {
  FormulaRecordBlock block{};
  for (BlockTriple& triple : block.triples) triple = default_triple();
  return block;
}

FormulaRecordBlock copy_block(const FormulaRecordBlock& block) noexcept {
  // The plain assignment also copies the two text pointers; both must be replaced at once, or two
  // blocks would free the same texts.
  FormulaRecordBlock copy = block;
  copy.text1 = copy_text(block.text1);
  copy.text2 = copy_text(block.text2);
  return copy;
}

void assign_block(FormulaRecordBlock& to, const FormulaRecordBlock& from) noexcept {
  // Without this check, self-assignment would release the texts before copying them.
  if (&to == &from) return;
  release_block(to);
  to = copy_block(from);
}

void release_block(FormulaRecordBlock& block) noexcept {
  release_text(block.text1);
  release_text(block.text2);
}

// Texts other than scope and definition stay null.
FormulaRecord make_record(const char* scope, const char* definition) noexcept {
  FormulaRecord record{};
  record.scope = copy_text(scope);
  record.definition = copy_text(definition);
  record.block1 = default_block();
  record.block2 = default_block();
  return record;
}

FormulaRecord copy_record(const FormulaRecord& record) noexcept {
  FormulaRecord copy{};
  copy.scope = copy_text(record.scope);
  copy.definition = copy_text(record.definition);
  copy.body = copy_text(record.body);
  copy.extra1 = copy_text(record.extra1);
  copy.extra2 = copy_text(record.extra2);
  copy.block1 = copy_block(record.block1);
  copy.block2 = copy_block(record.block2);
  return copy;
}

void assign_record(FormulaRecord& to, const FormulaRecord& from) noexcept {
  if (&to == &from) return;
  release_record(to);
  to = copy_record(from);
}

void release_record(FormulaRecord& record) noexcept {
  release_text(record.scope);
  release_text(record.definition);
  release_text(record.body);
  release_text(record.extra1);
  release_text(record.extra2);
  release_block(record.block2);
  release_block(record.block1);
}

// The head runs from the start of the text to the first separator after a word: "SUM(a)" gives
// "SUM". Leading separators stay in it, so " SUM(a)" gives " SUM" with its blank.
std::string_view record_head(std::string_view definition) noexcept {
  std::size_t end = 0;
  while (end < definition.size() && is_head_separator(definition[end])) ++end;
  while (end < definition.size() && !is_head_separator(definition[end])) ++end;
  return definition.substr(0, end);
}

// Not transitive, so unfit for sorting or hashing: any_head equals both SUM and AVG, which differ
// from each other. Scopes must match even then.
bool operator==(const FormulaRecord& a, const FormulaRecord& b) noexcept {
  if (!same_name(text_of(a.scope), text_of(b.scope))) return false;
  const std::string_view head_a = record_head(text_of(a.definition));
  const std::string_view head_b = record_head(text_of(b.definition));
  return head_a == any_head || head_b == any_head || same_name(head_a, head_b);
}
