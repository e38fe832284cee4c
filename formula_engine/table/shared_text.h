// SharedText: an immutable text that several owners hold at once. Copies
// share one block that counts its owners; the last owner releases it. The
// count is not guarded: the formula engine serves one request at a time.
#ifndef FORMULA_ENGINE_TABLE_SHARED_TEXT_H
#define FORMULA_ENGINE_TABLE_SHARED_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

class SharedText {
 public:
  // Throws std::bad_alloc when the block cannot be allocated.
  explicit SharedText(std::string_view text) : block_(new Block{1, std::string(text)}) {}
  SharedText(const SharedText& other) noexcept : block_(other.block_) { ++block_->owners; }
  SharedText& operator=(const SharedText&) = delete;
  ~SharedText() {
    if (--block_->owners == 0) delete block_;
  }

  std::string_view view() const noexcept { return block_->text; }
  operator std::string_view() const noexcept { return view(); }
  const char* c_str() const noexcept { return block_->text.c_str(); }
  std::size_t size() const noexcept { return block_->text.size(); }
  bool empty() const noexcept { return block_->text.empty(); }

  // True when both hold the one block: the same text without a comparison.
  bool shares_block_with(const SharedText& other) const noexcept { return block_ == other.block_; }

  friend bool operator==(const SharedText& a, std::string_view b) noexcept { return a.view() == b; }

 private:
  struct Block {
    std::size_t owners;
    const std::string text;
  };
  Block* block_;
};

#endif  // FORMULA_ENGINE_TABLE_SHARED_TEXT_H
