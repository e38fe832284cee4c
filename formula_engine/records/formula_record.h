// Operations on the host's formula records (include/tessary_formula_record.h).
//
// The record types are plain structs shared with the host; these functions
// give them their value semantics:
//   make_record / copy_record    build a record whose texts are new strings
//   assign_record / assign_block release the target's texts, then copy
//   release_record / release_block release the texts (SysFreeString)
//   operator==                   record equality: same scope and same head
// A text is copied as the bytes up to its first zero byte into a new
// automation string; when the allocator fails, the copy is absent (null).
// StoredFormulaRecord is the store's own copy of a record and owns its texts.
#ifndef FORMULA_ENGINE_RECORDS_FORMULA_RECORD_H
#define FORMULA_ENGINE_RECORDS_FORMULA_RECORD_H

#include <cstdint>
#include <string_view>

#include "tessary_formula_record.h"

// The third value of every default triple.
inline constexpr int32_t triple_default_third = -4142;

// The definition head that equals every head.
inline constexpr std::string_view any_head = "**";

// A new automation string holding the bytes of text up to its zero; null for
// a null text or when the allocator fails.
BSTR copy_text(const char* text) noexcept;
BSTR copy_text(BSTR text) noexcept;
// The narrow text that a text field holds; the empty text for an absent one.
std::string_view text_of(BSTR text) noexcept;

BlockTriple default_triple() noexcept;
// Both texts absent, the seven values 0, the sextet 0, every triple default.
FormulaRecordBlock default_block() noexcept;
// A copy of block with new texts.
FormulaRecordBlock copy_block(const FormulaRecordBlock& block) noexcept;
// Releases to's texts and copies from into it; nothing when both are one.
void assign_block(FormulaRecordBlock& to, const FormulaRecordBlock& from) noexcept;
void release_block(FormulaRecordBlock& block) noexcept;

// Copies of scope and definition (null stays absent), the other texts
// absent, both blocks default.
FormulaRecord make_record(const char* scope, const char* definition) noexcept;
// A deep copy: nine new texts, every integer unchanged.
FormulaRecord copy_record(const FormulaRecord& record) noexcept;
// Releases to's nine texts and deep-copies from into it; nothing when both
// are one.
void assign_record(FormulaRecord& to, const FormulaRecord& from) noexcept;
// Releases the five texts of the record, then those of block2 and block1,
// and leaves them absent.
void release_record(FormulaRecord& record) noexcept;

// The head by which records compare: the definition up to the first blank,
// tab or "(" that follows a character which is none of these three. The
// blanks, tabs and "(" in front of the first other character stay part of
// the head; a definition without such a cut is its own head.
std::string_view record_head(std::string_view definition) noexcept;

// Two records are equal when their scopes are equal ignoring letter case and
// their heads are equal ignoring letter case or either head is "**". An
// absent scope or definition compares as the empty text.
bool operator==(const FormulaRecord& a, const FormulaRecord& b) noexcept;

// The store's copy of a record; it owns its nine texts.
class StoredFormulaRecord {
 public:
  // Takes over the texts of copy, a record made by copy_record.
  explicit StoredFormulaRecord(const FormulaRecord& copy) noexcept : record_(copy) {}
  ~StoredFormulaRecord() { release_record(record_); }
  StoredFormulaRecord(const StoredFormulaRecord&) = delete;
  StoredFormulaRecord& operator=(const StoredFormulaRecord&) = delete;

  const FormulaRecord& record() const { return record_; }

 private:
  FormulaRecord record_;
};

#endif  // FORMULA_ENGINE_RECORDS_FORMULA_RECORD_H
