// Range items: the record, the list with its index by pattern name, and
// their registration.
#include "formula_engine/table/range_items.h"

#include <algorithm>
#include <new>
#include <utility>

#include "formula_engine/engine_state.h"
#include "formula_engine/exception.h"
#include "formula_engine/source_units.h"
#include "formula_engine/syntax/parse.h"
#include "formula_engine/syntax/span_reference.h"
#include "frame/character_classes.h"
#include "frame/name_compare.h"

// Keeps range items in one list and finds them through two indexes of pointers into it, one by
// pattern name and one by shape, which is the name plus the argument names. add_range_item parses
// a pattern and passes it to push_front, which enters the item in the list and the indexes
// together or leaves no trace of it. Shapes refer to the pattern trees that the items own, so an
// item must outlive its index entries.
RangeItem::RangeItem(ExpressionPtr pattern, std::string_view fixed, std::string_view first, std::string_view last)
    : pattern(std::move(pattern)), fixed(fixed), first(first), last(last) {}

bool RangeItem::is_column_item() const { return !fixed.empty() && is_ascii_letter(fixed.front()); }

std::string RangeItem::span_address() const {
  // Fixed "B" with first "2" and last "5" gives "B2:B5"; fixed "3" with "A" and "D" gives "A3:D3".
  // An empty fixed part takes the second form.
  if (is_column_item()) return fixed + first + ":" + fixed + last;
  return first + fixed + ":" + last + fixed;
}

std::string RangeItem::cell_address(std::string_view position) const {
  // The order follows the position, not the fixed part: "C" with fixed "3" gives "C3", "4" with
  // fixed "B" gives "B4". An empty position gives the fixed part alone.
  if (!position.empty() && is_ascii_letter(position.front())) return std::string(position) + fixed;
  return fixed + std::string(position);
}

std::string_view RangeItemList::Shape::argument_name(std::size_t i) const {
  // Dereferences the argument, so a Shape may be hashed or compared only after has_every_argument
  // has accepted its list. Hash and equality both read names through here, which keeps them
  // consistent when a lookup drops the mark.
  const std::string_view argument = arguments[i]->name;
  return names == ArgumentNames::without_hash ? without_span_mark(argument) : argument;
}

std::size_t RangeItemList::ShapeHash::operator()(const Shape& shape) const {
  uint64_t hash = continue_name_hash(name_hash_seed, shape.name);
  for (std::size_t i = 0; i < shape.arguments.size(); ++i) {
    // Without a separator, name "ab" with argument "c" would feed the same letters as name "a"
    // with argument "bc".
    hash = (hash ^ 0x100) * 1099511628211ull;  // ends the name before: no byte folds to 0x100
    hash = continue_name_hash(hash, shape.argument_name(i));
  }
  return finish_name_hash(hash);
}

bool RangeItemList::ShapeEqual::operator()(const Shape& a, const Shape& b) const {
  // Equal counts are settled first, so the index below is valid in both lists.
  if (!same_name(a.name, b.name) || a.arguments.size() != b.arguments.size()) return false;
  for (std::size_t i = 0; i < a.arguments.size(); ++i) {
    if (!same_name(a.argument_name(i), b.argument_name(i))) return false;
  }
  return true;
}

namespace {

bool has_every_argument(const ExpressionChildren& arguments) {
  // True for an empty list, so a pattern without arguments gets a shape as well.
  return std::all_of(arguments.begin(), arguments.end(),
                     [](const ExpressionPtr& argument) { return argument != nullptr; });
}

// Room for one more item in the group, so that nothing can fail once the item is in.
void make_room(std::vector<const RangeItem*>& group) {
  // Successive calls ask for room for 1, 3, then 7 items; doubling keeps the copying rare as a
  // group grows.
  if (group.size() == group.capacity()) group.reserve(2 * group.size() + 1);
}

const std::vector<const RangeItem*> no_items;

}  // namespace

const std::vector<const RangeItem*>& RangeItemList::items_named(std::string_view name) const {
  const auto entry = by_name_.find(name);
  return entry == by_name_.end() ? no_items : entry->second;
}

RangeItemList::NamedItems RangeItemList::with_arguments(std::string_view name, const ExpressionChildren& arguments,
                                                        ArgumentNames names) const {
  if (!has_every_argument(arguments)) return NamedItems(no_items);
  const auto entry = by_shape_.find(Shape{name, arguments, names});
  return NamedItems(entry == by_shape_.end() ? no_items : entry->second);
}

const RangeItem& RangeItemList::push_front(ExpressionPtr pattern, std::string_view fixed, std::string_view first,
                                           std::string_view last) {
  // Moving the pattern pointer leaves its node in place, so this view and the shape's reference to
  // the children still hold after the item has taken the pattern.
  const std::string_view name = pattern->name;
  auto named = by_name_.find(name);
  if (named == by_name_.end()) named = by_name_.emplace(std::string(name), std::vector<const RangeItem*>{}).first;
  // A pattern with a missing argument matches no lookup with arguments.
  auto shaped = by_shape_.end();
  // Whatever can fail happens inside this block; the push_back calls after it use room already
  // made.
  try {
    make_room(named->second);
    if (has_every_argument(pattern->children)) {
      const Shape shape{name, pattern->children};
      shaped = by_shape_.find(shape);
      if (shaped == by_shape_.end()) shaped = by_shape_.emplace(shape, std::vector<const RangeItem*>{}).first;
      make_room(shaped->second);
    }
    items_.emplace_front(std::move(pattern), fixed, first, last);
  } catch (...) {
    // Before the pattern that a new key views is released.
    if (shaped != by_shape_.end() && shaped->second.empty()) by_shape_.erase(shaped);
    // An empty group can only be one that this call created, so groups with earlier items survive
    // a failure.
    if (named->second.empty()) by_name_.erase(named);
    throw;
  }
  // Groups grow at the back and so run oldest first, while items_ runs newest first.
  named->second.push_back(&items_.front());
  if (shaped != by_shape_.end()) shaped->second.push_back(&items_.front());
  return items_.front();
}

void RangeItemList::clear() noexcept {
  // The shape keys refer to patterns owned by the items, so this index is emptied before items_.
  by_shape_.clear();
  by_name_.clear();
  items_.clear();
}

RangeItemList& add_range_item(const char* pattern, const char* fixed, const char* first, const char* last) {
  if (pattern == nullptr || fixed == nullptr || first == nullptr || last == nullptr) {
    throw_exception(ERR_NULL_ARGUMENT, df_constructors_unit, "", __LINE__);
  }
  ExpressionPtr tree = StringToMacroExpression(pattern);
  // A pattern that does not parse is no error here: the caller gets the list back unchanged.
  if (!tree) return range_item_list;
  try {
    range_item_list.push_front(std::move(tree), fixed, first, last);
  } catch (const std::bad_alloc&) {
    // push_front has already undone its index entries by now, so the list is as it was before the
    // call.
    throw_exception(ERR_NO_MEMORY, df_constructors_unit, "", __LINE__);
  }
  return range_item_list;
}

void delete_range_items() { range_item_list.clear(); }
