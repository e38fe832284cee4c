// CompactText: a text of its own in 16 bytes, where a std::string takes 32
// on 64-bit targets. A text of up to 14 characters is kept in place; a
// longer one in a block of its own that holds its length and its characters.
// Both are followed by a NUL.
#ifndef FORMULA_ENGINE_TABLE_COMPACT_TEXT_H
#define FORMULA_ENGINE_TABLE_COMPACT_TEXT_H

#include <cstddef>
#include <string_view>

class CompactText {
 public:
  // Throws std::bad_alloc when a long text's block cannot be allocated.
  explicit CompactText(std::string_view text);
  CompactText(const CompactText&) = delete;
  CompactText& operator=(const CompactText&) = delete;
  ~CompactText();

  std::string_view view() const noexcept { return std::string_view(c_str(), size()); }
  operator std::string_view() const noexcept { return view(); }
  const char* c_str() const noexcept;
  std::size_t size() const noexcept;
  bool empty() const noexcept { return size() == 0; }

  friend bool operator==(const CompactText& a, std::string_view b) noexcept { return a.view() == b; }

 private:
  static constexpr std::size_t byte_count = 16;
  // The last byte holds the length of a text in place, or on_heap.
  static constexpr std::size_t length_byte = byte_count - 1;
  static constexpr std::size_t in_place_limit = length_byte - 1;  // room for the NUL
  static constexpr unsigned char on_heap = 0xFF;
  static_assert(in_place_limit < on_heap);

  bool is_in_place() const noexcept { return bytes_[length_byte] != on_heap; }
  // The block of a long text: its length, then its characters and a NUL.
  const char* block() const noexcept;

  // In place: the characters, a NUL and, last, the length. On the heap: the
  // block's address (copied as bytes, so that the object is 16 bytes on
  // every target) and, last, on_heap.
  unsigned char bytes_[byte_count];
};

#endif  // FORMULA_ENGINE_TABLE_COMPACT_TEXT_H
