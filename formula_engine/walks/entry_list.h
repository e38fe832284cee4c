// The ";"-terminated entry lists of the formula engine (the evaluation
// order and the link list), and their membership test.
#ifndef FORMULA_ENGINE_WALKS_ENTRY_LIST_H
#define FORMULA_ENGINE_WALKS_ENTRY_LIST_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/text_hash.h"

// True when entry lies in list as a whole entry: the first occurrence of entry
// (byte for byte) that begins at the start of the list or right after a ";"
// and is followed by ";" or "(" counts; after an occurrence that does not
// count the search goes on behind its end (behind its position for the empty
// entry).
bool list_contains_entry(std::string_view list, std::string_view entry);

// An entry list that grows at its end, answering list_contains_entry over
// its text without scanning it in the common case.
//
// While the text holds no "(", an entry without ";" lies in it exactly when
// it equals one of the ";"-terminated pieces of the text, so a set of those
// pieces answers the test. Once the text holds a "(", and for an entry that
// holds ";", the test scans the text as list_contains_entry does.
class EntryList {
 public:
  static constexpr std::size_t no_limit = static_cast<std::size_t>(-1);

  // Works on text, which may hold entries already. A list whose text has
  // grown longer than stop_length is full: a walk that builds it may stop,
  // since a list only grows and its answer is known.
  explicit EntryList(std::string& text, std::size_t stop_length = no_limit);
  EntryList(const EntryList&) = delete;
  EntryList& operator=(const EntryList&) = delete;

  bool contains(std::string_view entry) const;
  // Appends entry and ";".
  void append(std::string_view entry);
  // Appends entry and ";" unless the list contains it.
  void add(std::string_view entry) {
    if (!contains(entry)) append(entry);
  }

  bool full() const { return text_.size() > stop_length_; }
  const std::string& text() const { return text_; }

 private:
  void index_pieces(std::size_t from);

  std::string& text_;
  std::size_t stop_length_;
  // The pieces of text_ that a ";" ends, while text_ holds no "(".
  TextSet pieces_;
  // Where the piece that the next ";" ends begins.
  std::size_t piece_start_ = 0;
  bool scanning_ = false;
};

#endif  // FORMULA_ENGINE_WALKS_ENTRY_LIST_H
