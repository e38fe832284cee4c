// CompactText: a short text in place, a long one in a block of its own.
#include "formula_engine/table/compact_text.h"

#include <cstring>

// The last byte, set once here, steers every later read: 0 to 14 is the length of a text in place,
// 0xFF sends the destructor, c_str and size to the block.
CompactText::CompactText(std::string_view text) {
  if (text.size() <= in_place_limit) {
    std::memcpy(bytes_, text.data(), text.size());
    bytes_[text.size()] = '\0';
    bytes_[length_byte] = static_cast<unsigned char>(text.size());
    return;
  }
  const std::size_t length = text.size();
  // With an 8-byte size_t, 20 characters take 8 + 20 + 1 = 29 bytes.
  char* block = new char[sizeof length + length + 1];
  std::memcpy(block, &length, sizeof length);
  std::memcpy(block + sizeof length, text.data(), length);
  block[sizeof length + length] = '\0';
  std::memcpy(bytes_, &block, sizeof block);
  bytes_[length_byte] = on_heap;
}

CompactText::~CompactText() {
  if (!is_in_place()) delete[] block();
}

const char* CompactText::block() const noexcept {
  const char* block;
  // Copied bytewise because bytes_ need not be aligned for a pointer.
  std::memcpy(&block, bytes_, sizeof block);
  return block;
}

const char* CompactText::c_str() const noexcept {
  // A long text's characters start behind the stored length.
  return is_in_place() ? reinterpret_cast<const char*>(bytes_) : block() + sizeof(std::size_t);
}

std::size_t CompactText::size() const noexcept {
  if (is_in_place()) return bytes_[length_byte];
  std::size_t length;
  std::memcpy(&length, block(), sizeof length);
  return length;
}
