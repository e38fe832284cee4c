// SmallStack: a stack whose first entries live in the object itself, so that
// the walks over ordinary trees allocate nothing; deeper walks spill over to
// the heap.
#ifndef FORMULA_ENGINE_SMALL_STACK_H
#define FORMULA_ENGINE_SMALL_STACK_H

#include <cstddef>
#include <vector>

template <typename Entry, std::size_t Inline = 64>
class SmallStack {
 public:
  bool empty() const { return size_ == 0; }
  // Throws std::bad_alloc when an entry beyond the inline ones cannot be kept.
  void push(const Entry& entry) {
    if (size_ < Inline) {
      inline_[size_++] = entry;
      return;
    }
    spill(entry);
  }
  Entry pop() {
    --size_;
    if (size_ < Inline) return inline_[size_];
    const Entry entry = more_.back();
    more_.pop_back();
    return entry;
  }

 private:
  void spill(const Entry& entry) {
    more_.push_back(entry);
    ++size_;
  }

  Entry inline_[Inline];
  std::size_t size_ = 0;
  std::vector<Entry> more_;
};

#endif  // FORMULA_ENGINE_SMALL_STACK_H
