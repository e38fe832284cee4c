/*
 * Keeps ";"-terminated entries in a string that the caller owns and tests membership. Finished
 * pieces go into a set that answers the test until a "(" appears; after that the text itself is
 * searched.
 */
#include "formula_engine/walks/entry_list.h"

bool list_contains_entry(std::string_view list, std::string_view entry) {
  std::size_t from = 0;
  while (from <= list.size()) {
    const std::size_t at = list.find(entry, from);
    if (at == std::string_view::npos) return false;
    const std::size_t end = at + entry.size();
    const bool begins_entry = at == 0 || list[at - 1] == ';';
    const bool ends_entry = end < list.size() && (list[end] == ';' || list[end] == '(');
    // For "b" in "ab;b;" the hit at 1 follows "a" and fails; the search resumes at 2 and the hit
    // at 3 counts.
    if (begins_entry && ends_entry) return true;
    // The empty entry occurs at every position: it is tried at each in turn.
    from = entry.empty() ? at + 1 : end;
  }
  return false;
}

EntryList::EntryList(std::string& text, std::size_t stop_length) : text_(text), stop_length_(stop_length) {
  index_pieces(0);
}

bool EntryList::contains(std::string_view entry) const {
  if (scanning_ || entry.find(';') != std::string_view::npos) return list_contains_entry(text_, entry);
  return pieces_.find(entry) != pieces_.end();
}

void EntryList::append(std::string_view entry) {
  const std::size_t from = text_.size();
  text_.append(entry);
  text_.push_back(';');
  index_pieces(from);
}

void EntryList::index_pieces(std::size_t from) {
  if (scanning_) return;
  for (std::size_t i = from; i < text_.size(); ++i) {
    if (text_[i] == '(') {
      // "(" also ends an entry: "f" lies in "f(x);" although the piece is "f(x)", so the set can
      // no longer answer.
      scanning_ = true;
      pieces_.clear();
      return;
    }
    if (text_[i] == ';') {
      pieces_.emplace(text_, piece_start_, i - piece_start_);
      piece_start_ = i + 1;
    }
  }
}
