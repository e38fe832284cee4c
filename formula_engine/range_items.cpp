// Range items: the record, the list with its index by pattern name, and
// their registration.
#include "formula_engine/range_items.h"

#include <new>
#include <utility>

#include "formula_engine/engine_state.h"
#include "formula_engine/exception.h"
#include "formula_engine/name_compare.h"
#include "formula_engine/parse.h"
#include "formula_engine/source_units.h"

RangeItem::RangeItem(ExpressionPtr pattern, std::string_view fixed, std::string_view first, std::string_view last)
    : pattern(std::move(pattern)), fixed(fixed), first(first), last(last) {}

// An item is a column item when fixed starts with a letter: "B" is one, "12" and an empty text are
// not.
bool RangeItem::is_column_item() const { return !fixed.empty() && is_ascii_letter(fixed.front()); }

std::size_t RangeItemList::FoldedHash::operator()(std::string_view name) const {
  return finish_name_hash(continue_name_hash(name_hash_seed, name));
}

// Has to agree with FoldedHash: both rest on the name_compare functions, so a change to one needs
// the other.
bool RangeItemList::FoldedEqual::operator()(std::string_view a, std::string_view b) const { return same_name(a, b); }

// An unknown name answers one shared empty list, so callers can loop without a check. Items of a
// name stand oldest first, while items_ itself has the newest in front.
const std::vector<const RangeItem*>& RangeItemList::items_named(std::string_view name) const {
  static const std::vector<const RangeItem*> none;
  const auto entry = by_name_.find(name);
  return entry == by_name_.end() ? none : entry->second;
}

const RangeItem& RangeItemList::push_front(ExpressionPtr pattern, std::string_view fixed, std::string_view first,
                                           std::string_view last) {
  const std::string_view name = pattern->name;
  auto entry = by_name_.find(name);
  if (entry == by_name_.end()) entry = by_name_.emplace(std::string(name), std::vector<const RangeItem*>{}).first;
  try {
    // Room for the new entry now, so that nothing can fail once the item is in.
    std::vector<const RangeItem*>& same_name_items = entry->second;
    // Capacity grows 0, 1, 3, 7, so repeated additions under one name seldom reallocate.
    if (same_name_items.size() == same_name_items.capacity()) same_name_items.reserve(2 * same_name_items.size() + 1);
    items_.emplace_front(std::move(pattern), fixed, first, last);
  } catch (...) {
    // Drops a name created by this call, so that a failure leaves no name without items.
    if (entry->second.empty()) by_name_.erase(entry);
    throw;
  }
  // The index holds plain pointers into items_, so items must keep their addresses while others
  // are added in front.
  entry->second.push_back(&items_.front());
  return items_.front();
}

void RangeItemList::clear() noexcept {
  // The index goes first because it points into items_.
  by_name_.clear();
  items_.clear();
}

RangeItemList& add_range_item(const char* pattern, const char* fixed, const char* first, const char* last) {
  if (pattern == nullptr || fixed == nullptr || first == nullptr || last == nullptr) {
    throw_exception(ERR_NULL_ARGUMENT, df_constructors_unit, "", __LINE__);
  }
  // Parsing stands outside the try: a std::bad_alloc from it passes on unchanged, while one from
  // push_front becomes ERR_NO_MEMORY.
  ExpressionPtr tree = StringToMacroExpression(pattern);
  if (!tree) return range_item_list;
  try {
    range_item_list.push_front(std::move(tree), fixed, first, last);
  } catch (const std::bad_alloc&) {
    throw_exception(ERR_NO_MEMORY, df_constructors_unit, "", __LINE__);
  }
  return range_item_list;
}

void delete_range_items() { range_item_list.clear(); }
