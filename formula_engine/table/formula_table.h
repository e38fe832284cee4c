// FormulaTable: the process-wide table of registered formulas (formula_list,
// engine_state.h), newest first, with the operations that find, register and
// remove formulas.
//
// The table keeps its formulas in one chain in registration order, newest
// first, and indexes them twice: by scope, and by scope and head (both with
// A-Z folded). Each index entry is a chain of its formulas in table order,
// so the first formula of a chain is the one that a search of the table from
// the front would find. Looking up, registering and removing one formula take
// the same time however many formulas the table holds.
//
// Walks over the table:
//   for (Formula& f : formula_list) ...                    // table order
//   for (Formula& f : formula_list.in_scope("Book1")) ...  // the scope's formulas, table order
// A walk may change the formulas it visits (their flags, bindings and
// dependency lists) but must not register or remove formulas.
//
// A third chain holds, in table order, the formulas whose dependency list
// may be empty: every formula joins it at registration and leaves it when
// the analysis has filled its list (settle_analysed), so an analysis finds
// the formulas it has to walk without a walk over the whole table.
#ifndef FORMULA_ENGINE_TABLE_FORMULA_TABLE_H
#define FORMULA_ENGINE_TABLE_FORMULA_TABLE_H

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "formula_engine/table/formula.h"
#include "formula_engine/table/formula_head_index.h"
#include "frame/name_compare.h"

// Follows one chain of the table from a formula to the next.
template <FormulaLink Formula::*Link>
class FormulaChainIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Formula;
  using difference_type = std::ptrdiff_t;
  using pointer = Formula*;
  using reference = Formula&;

  FormulaChainIterator() = default;
  explicit FormulaChainIterator(Formula* formula) : formula_(formula) {}

  Formula& operator*() const { return *formula_; }
  Formula* operator->() const { return formula_; }
  FormulaChainIterator& operator++() {
    formula_ = (formula_->*Link).next;
    return *this;
  }
  FormulaChainIterator operator++(int) {
    FormulaChainIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const FormulaChainIterator&) const = default;

 private:
  Formula* formula_ = nullptr;
};

template <typename Iterator>
struct FormulaRange {
  Iterator first;
  Iterator last;
  Iterator begin() const { return first; }
  Iterator end() const { return last; }
  bool empty() const { return first == last; }
};

class FormulaTable {
 public:
  using iterator = FormulaChainIterator<&Formula::table_link_>;
  using scope_iterator = FormulaChainIterator<&Formula::scope_link_>;
  using unanalysed_iterator = FormulaChainIterator<&Formula::unanalysed_link_>;

  FormulaTable() = default;
  ~FormulaTable();
  FormulaTable(const FormulaTable&) = delete;
  FormulaTable& operator=(const FormulaTable&) = delete;

  // Every formula, newest first.
  iterator begin() const { return iterator(table_.first); }
  iterator end() const { return iterator(); }
  // The formulas whose scope equals scope case-insensitively, in table order.
  FormulaRange<scope_iterator> in_scope(std::string_view scope) const;

  // Every formula whose dependency list was empty when it was last
  // settled, or that has not been settled since its registration, in table
  // order. A formula of the table that is not among them has a list that is
  // not empty.
  FormulaRange<unanalysed_iterator> unanalysed() const {
    return {unanalysed_iterator(unanalysed_.first), unanalysed_iterator()};
  }
  // Takes formula, a formula of this table, out of unanalysed() when its
  // dependency list is not empty (lists are filled once and never emptied
  // while the formula is registered).
  void settle_analysed(Formula* formula) noexcept;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // The newest formula whose scope and stored head equal scope and head
  // case-insensitively, or null.
  Formula* find_head(std::string_view scope, std::string_view head) const;
  // The newest formula of the scope, or null.
  Formula* first_in_scope(std::string_view scope) const;
  // The scope text of the newest formula, or of the newest formula of the
  // scope, when that formula was registered with exactly scope; else null.
  const SharedText* registered_scope(std::string_view scope) const;

  // Where the formulas of the key (scope, head) are in the index, with room
  // made for one key more; valid until the table changes. Throws
  // std::bad_alloc, leaving the table as it was.
  using HeadPlace = FormulaHeadIndex::Place;
  HeadPlace head_place(std::string_view scope, std::string_view head);
  // The newest formula of the key of place, or null.
  Formula* at(const HeadPlace& place) const { return heads_.at(place); }

  // Puts formula at the front. When the index cannot grow (std::bad_alloc)
  // the table is unchanged and the formula is released.
  Formula& push_front(std::unique_ptr<Formula> formula);
  // The same, with the place of the formula's own scope and head that
  // head_place() gave: the index is not searched again.
  Formula& push_front(std::unique_ptr<Formula> formula, const HeadPlace& place);
  // Takes formula, a formula of this table, out of the table and releases
  // it with its body, parameter list and dependency records.
  void erase(Formula* formula) noexcept;
  // Releases every formula.
  void clear() noexcept;

 private:
  // The scope index's keys, with A-Z folded. Lookups hash and compare the
  // caller's texts without copying them.
  using ScopeIndex = FoldedNameMap<FormulaChain>;

  bool is_unanalysed(const Formula* formula) const noexcept;
  // Takes formula out of the chain of its key, and the key out of the index
  // when it was the last of them. Walks the chain only for an older formula
  // of a key that has several.
  void unlink_head(Formula* formula) noexcept;

  FormulaChain table_;  // every formula, newest first
  FormulaChain unanalysed_;
  std::size_t size_ = 0;
  ScopeIndex scopes_;
  FormulaChain* front_scope_chain_ = nullptr;  // the chain of the newest formula's scope, when known
  FormulaHeadIndex heads_;
};

// The key by which a text finds a formula (DefinitionParts::key).
std::string_view formula_lookup_key(std::string_view text);

// The newest formula whose scope equals scope and whose head equals the
// lookup key of text (a head, a definition or a call), case-insensitively.
Formula* find_formula(std::string_view scope, std::string_view text);

// Registers a formula; 0 when registered or when an ordinary registration
// finds its key registered already (the table is unchanged), 1 when the body
// does not parse (nothing is registered). A scope that is longer than five
// characters and ends in "_GEN_" in any letter case is generated: its stem is
// the scope, a registered formula of the key is replaced, and the formula is
// marked FORMULA_GENERATED. Throws Exception 5001 for a null scope or
// definition, 5002 for a stem over 255 characters, 5003 when the formula
// cannot be allocated.
int32_t add_formula(const char* scope, const char* definition, const char* body);

// Removes and releases the formula that find_formula(scope, name) finds, if
// any. Throws Exception 5001 for a null scope or name.
void delete_formula(const char* scope, const char* name);

// Removes and releases every formula of the scope. Throws Exception 5001 for
// a null scope.
void remove_formulae(const char* scope);

// Writes the table to standard output, newest first. No export reaches it:
// a debugging aid for a look at the table from a debugger or a test.
void print_list();

// Renames, in the whole tree, every node whose name equals an entry of names
// (ended by a null entry) case-insensitively; an entry after a match is
// compared with the new name. No export reaches it: the engine's operation
// for renaming the references of a body.
void rename_symbols(Expression* expression, const char* const* names, const char* new_name);

// Throws the text "Exception....!!!" when flag is 0. No export reaches it:
// the engine's assertion of a condition that must hold.
void check_condition(int flag);

#endif  // FORMULA_ENGINE_TABLE_FORMULA_TABLE_H
