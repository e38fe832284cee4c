// RangeItem and RangeItemList: the range items that the host registers, each
// a pattern in the call language with the span of cells that it stands for,
// kept newest first (range_item_list, engine_state.h).
//
// Consumers search from the front, so the newest matching item wins:
//   for (const RangeItem& item : range_item_list) ...             // newest first
//   for (const RangeItem& item : range_item_list.named("Sales"))  // pattern named Sales
//                                                                 // (A-Z folded), newest first
//   for (const RangeItem& item : range_item_list.with_arguments("Sales", node.children,
//                                                               ArgumentNames::whole))
//       // pattern named Sales with as many arguments as node, named alike pair by
//       // pair (A-Z folded, one level deep), newest first
#ifndef FORMULA_ENGINE_TABLE_RANGE_ITEMS_H
#define FORMULA_ENGINE_TABLE_RANGE_ITEMS_H

#include <cstddef>
#include <deque>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formula_engine/syntax/expression.h"
#include "frame/name_compare.h"

class RangeItem {
 public:
  RangeItem(ExpressionPtr pattern, std::string_view fixed, std::string_view first, std::string_view last);

  // True when fixed holds column letters (it begins with A-Z or a-z) and the
  // span runs down that column; otherwise fixed holds a row number and the
  // span runs along that row.
  bool is_column_item() const;

  // The whole span: fixed, first, ":", fixed, last for a column item (B3:B9),
  // first, fixed, ":", last, fixed for a row item (A5:D5).
  std::string span_address() const;
  // The span's cell at position, a row number or column letters: position
  // then fixed when position begins with a letter (D5), else fixed then
  // position (B7); fixed alone at the empty position.
  std::string cell_address(std::string_view position) const;

  ExpressionPtr pattern;  // owned; a name, or a name with arguments
  std::string fixed;      // the coordinate that the whole span shares
  std::string first;      // where the span starts along its run
  std::string last;       // where the span ends
};

// How a lookup takes the names of its own arguments: whole, or each less one
// leading "#" (as Expression::equals takes the names of the node's side).
enum class ArgumentNames { whole, without_hash };

class RangeItemList {
 public:
  using const_iterator = std::deque<RangeItem>::const_iterator;

  // Every item, newest first.
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  // The items of one pattern name, newest first.
  class NamedItems {
   public:
    class iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = RangeItem;
      using difference_type = std::ptrdiff_t;
      using pointer = const RangeItem*;
      using reference = const RangeItem&;

      iterator() = default;
      explicit iterator(std::vector<const RangeItem*>::const_reverse_iterator at) : at_(at) {}
      const RangeItem& operator*() const { return **at_; }
      const RangeItem* operator->() const { return *at_; }
      iterator& operator++() {
        ++at_;
        return *this;
      }
      iterator operator++(int) {
        iterator before = *this;
        ++at_;
        return before;
      }
      bool operator==(const iterator&) const = default;

     private:
      std::vector<const RangeItem*>::const_reverse_iterator at_;
    };

    explicit NamedItems(const std::vector<const RangeItem*>& items) : items_(&items) {}
    iterator begin() const { return iterator(items_->rbegin()); }
    iterator end() const { return iterator(items_->rend()); }
    bool empty() const { return items_->empty(); }

   private:
    const std::vector<const RangeItem*>* items_;  // oldest first
  };

  // The items whose pattern's name equals name case-insensitively, newest first.
  NamedItems named(std::string_view name) const { return NamedItems(items_named(name)); }

  // The items whose pattern's name equals name and whose pattern has as many
  // arguments, each named like the argument at its place, all compared
  // case-insensitively, newest first; their own arguments are not compared.
  // None when an argument is missing (null).
  NamedItems with_arguments(std::string_view name, const ExpressionChildren& arguments, ArgumentNames names) const;

  // Puts a new item at the front. When it cannot be allocated (std::bad_alloc)
  // the list is unchanged and the pattern is released.
  const RangeItem& push_front(ExpressionPtr pattern, std::string_view fixed, std::string_view first,
                              std::string_view last);
  // Releases every item.
  void clear() noexcept;

 private:
  // A name with the names of its arguments one level deep: what both
  // matching rules compare before they look any deeper. A key of by_shape_
  // views the pattern of the group's first item, which lives as long as the
  // group.
  struct Shape {
    std::string_view name;
    std::span<const ExpressionPtr> arguments;  // none of them null
    ArgumentNames names = ArgumentNames::whole;

    std::string_view argument_name(std::size_t i) const;
  };
  struct ShapeHash {
    std::size_t operator()(const Shape& shape) const;
  };
  struct ShapeEqual {
    bool operator()(const Shape& a, const Shape& b) const;
  };

  // The items of one pattern name, oldest first.
  const std::vector<const RangeItem*>& items_named(std::string_view name) const;

  std::deque<RangeItem> items_;  // newest first; push_front keeps references valid
  // Each group oldest first.
  FoldedNameMap<std::vector<const RangeItem*>> by_name_;
  std::unordered_map<Shape, std::vector<const RangeItem*>, ShapeHash, ShapeEqual> by_shape_;
};

// Registers a range item parsed from pattern with the call grammar; a pattern
// that does not parse adds nothing. Answers range_item_list. Throws
// Exception 5001 for a null argument, 5003 when the item cannot be allocated.
RangeItemList& add_range_item(const char* pattern, const char* fixed, const char* first, const char* last);

// Releases every item of range_item_list.
void delete_range_items();

#endif  // FORMULA_ENGINE_TABLE_RANGE_ITEMS_H
