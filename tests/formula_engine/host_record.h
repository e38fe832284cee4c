// The host's side of a formula record in tests: a record whose texts the
// test allocated (or received) and releases itself, as the host does.
#ifndef TESTS_FORMULA_ENGINE_HOST_RECORD_H
#define TESTS_FORMULA_ENGINE_HOST_RECORD_H

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/automation.h"
#include "tessary_formula_record.h"

// A new automation string of the bytes of text; null for null.
inline BSTR host_text(const char* text) {
  return text == nullptr ? nullptr : SysAllocStringByteLen(text, static_cast<UINT>(std::strlen(text)));
}

// The bytes of a text field, or "<null>" for an absent one.
inline std::string bytes_of(BSTR text) {
  if (text == nullptr) return "<null>";
  return std::string(reinterpret_cast<const char*>(text), SysStringByteLen(text));
}

// The nine text fields of a record, in record order.
inline std::array<BSTR*, 9> text_fields(FormulaRecord& record) {
  return {&record.scope,        &record.definition,   &record.body,         &record.extra1,      &record.extra2,
          &record.block1.text1, &record.block1.text2, &record.block2.text1, &record.block2.text2};
}

class HostRecord {
 public:
  HostRecord(const char* scope, const char* definition, const char* body = nullptr) {
    record.scope = host_text(scope);
    record.definition = host_text(definition);
    record.body = host_text(body);
  }
  ~HostRecord() { release(); }
  HostRecord(const HostRecord&) = delete;
  HostRecord& operator=(const HostRecord&) = delete;

  // Gives every field besides scope, definition and body a value derived
  // from seed, the integers including values a host leaves unset.
  void fill_rest(int32_t seed) {
    const std::string tag = std::to_string(seed);
    record.extra1 = host_text(("extra1 " + tag).c_str());
    record.extra2 = host_text(("extra2 " + tag).c_str());
    int32_t next = seed;
    for (FormulaRecordBlock* block : {&record.block1, &record.block2}) {
      block->text1 = host_text(("text1 " + tag).c_str());
      block->text2 = host_text(("text2 " + tag).c_str());
      for (int32_t& value : block->values) value = next++;
      block->values[6] = static_cast<int32_t>(0xDEADBEEFu);
      for (int32_t& value : block->sextet.values) value = -(next++);
      block->sextet.values[5] = INT32_MIN;
      for (BlockTriple& triple : block->triples)
        for (int32_t& value : triple.values) value = next++;
    }
  }

  // Every text, then every integer, as one comparable text.
  std::string dump() {
    std::string out;
    for (BSTR* text : text_fields(record)) out += bytes_of(*text) + "|";
    for (const FormulaRecordBlock* block : {&record.block1, &record.block2}) {
      for (int32_t value : block->values) out += std::to_string(value) + ",";
      for (int32_t value : block->sextet.values) out += std::to_string(value) + ",";
      for (const BlockTriple& triple : block->triples)
        for (int32_t value : triple.values) out += std::to_string(value) + ",";
      out += "|";
    }
    return out;
  }

  void release() {
    for (BSTR* text : text_fields(record)) {
      SysFreeString(*text);
      *text = nullptr;
    }
  }

  FormulaRecord record{};
};

#endif  // TESTS_FORMULA_ENGINE_HOST_RECORD_H
