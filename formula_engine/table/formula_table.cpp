// FormulaTable and the operations of the formula table: lookup, registration
// with the "_GEN_" rules, removal, and the debugging aids.
#include "formula_engine/table/formula_table.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "formula_engine/engine_state.h"
#include "formula_engine/exception.h"
#include "formula_engine/source_units.h"
#include "formula_engine/syntax/parse.h"
#include "formula_engine/table/generated_scope.h"
#include "frame/limits.h"
#include "frame/name_compare.h"

namespace {

// member names the link of one chain in every formula of that chain.
void link_front(FormulaChain& chain, Formula* formula, FormulaLink Formula::*member) {
  FormulaLink& link = formula->*member;
  link.previous = nullptr;
  link.next = chain.first;
  if (chain.first != nullptr) (chain.first->*member).previous = formula;
  chain.first = formula;
}

void unlink(FormulaChain& chain, Formula* formula, FormulaLink Formula::*member) {
  FormulaLink& link = formula->*member;
  if (link.previous != nullptr) {
    (link.previous->*member).next = link.next;
  } else {
    chain.first = link.next;
  }
  if (link.next != nullptr) (link.next->*member).previous = link.previous;
  link = FormulaLink{};
}

// The stem of a generated scope, copied into generated_scope_buffer.
std::string_view hold_generated_stem(std::string_view stem) {
  if (stem.size() > generated_stem_limit) throw_exception(ERR_NAME_TOO_LONG, df_constructors_unit, "", __LINE__);
  std::memcpy(generated_scope_buffer, stem.data(), stem.size());
  generated_scope_buffer[stem.size()] = '\0';
  return std::string_view(generated_scope_buffer, stem.size());
}

// The formula shares the text of its scope with the formulas registered
// with the same text before it, when the table has it at hand.
std::unique_ptr<Formula> build_formula(std::string_view scope, const DefinitionParts& definition, ExpressionPtr body) {
  try {
    const SharedText* registered = formula_list.registered_scope(scope);
    return std::make_unique<Formula>(registered != nullptr ? *registered : SharedText(scope), definition,
                                     std::move(body));
  } catch (const std::bad_alloc&) {
    throw_exception(ERR_NO_MEMORY, df_constructors_unit, "", __LINE__);
  }
}

}  // namespace

FormulaTable::~FormulaTable() { clear(); }

FormulaRange<FormulaTable::scope_iterator> FormulaTable::in_scope(std::string_view scope) const {
  return {scope_iterator(first_in_scope(scope)), scope_iterator()};
}

Formula* FormulaTable::find_head(std::string_view scope, std::string_view head) const {
  return heads_.at(heads_.find(scope, head));
}

Formula* FormulaTable::first_in_scope(std::string_view scope) const {
  const auto entry = scopes_.find(scope);
  return entry == scopes_.end() ? nullptr : entry->second.first;
}

const SharedText* FormulaTable::registered_scope(std::string_view scope) const {
  if (table_.first != nullptr && table_.first->scope == scope) return &table_.first->scope;
  const Formula* newest = first_in_scope(scope);
  return newest != nullptr && newest->scope == scope ? &newest->scope : nullptr;
}

FormulaTable::HeadPlace FormulaTable::head_place(std::string_view scope, std::string_view head) {
  heads_.reserve_one_more();
  return heads_.find(scope, head);
}

Formula& FormulaTable::push_front(std::unique_ptr<Formula> formula) {
  const HeadPlace place = head_place(formula->scope, formula->head);
  return push_front(std::move(formula), place);
}

Formula& FormulaTable::push_front(std::unique_ptr<Formula> formula, const HeadPlace& place) {
  // The scope's entry exists before anything is linked, and the head index
  // has room already, so a failed allocation leaves the table as it was.
  // Formulas come in runs of one scope: the newest formula's chain is
  // mostly the one.
  FormulaChain* chain = front_scope_chain_;
  if (chain == nullptr ||
      !(table_.first->scope.shares_block_with(formula->scope) || same_name(table_.first->scope, formula->scope))) {
    auto entry = scopes_.find(std::string_view(formula->scope));
    if (entry == scopes_.end()) entry = scopes_.emplace(folded_name(formula->scope), FormulaChain{}).first;
    chain = &entry->second;
  }

  Formula* added = formula.release();
  link_front(table_, added, &Formula::table_link_);
  link_front(unanalysed_, added, &Formula::unanalysed_link_);
  link_front(*chain, added, &Formula::scope_link_);
  front_scope_chain_ = chain;
  added->head_next_ = heads_.at(place);
  if (place.found) {
    heads_.replace(place, added);
  } else {
    heads_.insert(place, added);
  }
  ++size_;
  return *added;
}

void FormulaTable::erase(Formula* formula) noexcept {
  if (formula == table_.first) front_scope_chain_ = nullptr;
  unlink(table_, formula, &Formula::table_link_);
  if (formula->scope_link_.previous != nullptr) {
    FormulaChain inner{formula};
    unlink(inner, formula, &Formula::scope_link_);
  } else {
    // The newest of its scope: the scope's entry takes the next one, or goes.
    const auto entry = scopes_.find(std::string_view(formula->scope));
    unlink(entry->second, formula, &Formula::scope_link_);
    if (entry->second.first == nullptr) scopes_.erase(entry);
  }
  unlink_head(formula);
  if (is_unanalysed(formula)) unlink(unanalysed_, formula, &Formula::unanalysed_link_);
  --size_;
  delete formula;
}

void FormulaTable::unlink_head(Formula* formula) noexcept {
  const HeadPlace place = heads_.find(formula->scope, formula->head);
  Formula* newest = heads_.at(place);
  if (newest == formula) {
    // The key's slot takes the next one, or goes.
    if (formula->head_next_ != nullptr) {
      heads_.replace(place, formula->head_next_);
    } else {
      heads_.erase(place);
    }
  } else {
    Formula* before = newest;
    while (before->head_next_ != formula) before = before->head_next_;
    before->head_next_ = formula->head_next_;
  }
  formula->head_next_ = nullptr;
}

bool FormulaTable::is_unanalysed(const Formula* formula) const noexcept {
  return formula->unanalysed_link_.previous != nullptr || unanalysed_.first == formula;
}

void FormulaTable::settle_analysed(Formula* formula) noexcept {
  if (!formula->dependencies.empty() && is_unanalysed(formula)) {
    unlink(unanalysed_, formula, &Formula::unanalysed_link_);
  }
}

void FormulaTable::clear() noexcept {
  Formula* formula = table_.first;
  while (formula != nullptr) {
    Formula* next = formula->table_link_.next;
    delete formula;
    formula = next;
  }
  table_.first = nullptr;
  unanalysed_.first = nullptr;
  size_ = 0;
  scopes_.clear();
  front_scope_chain_ = nullptr;
  heads_.clear();
}

std::string_view formula_lookup_key(std::string_view text) { return DefinitionParts(text).key; }

Formula* find_formula(std::string_view scope, std::string_view text) {
  return formula_list.find_head(scope, formula_lookup_key(text));
}

int32_t add_formula(const char* scope, const char* definition, const char* body) {
  if (scope == nullptr || definition == nullptr) throw_exception(ERR_NULL_ARGUMENT, df_constructors_unit, "", __LINE__);
  // Each text is measured once.
  const std::string_view scope_text(scope);
  const DefinitionParts parts{std::string_view(definition)};
  const std::optional<std::string_view> stem = generated_stem(scope_text);
  const bool generated = stem.has_value();
  const std::string_view key_scope = generated ? hold_generated_stem(*stem) : scope_text;

  // One search of the index for both the duplicate check and the insertion,
  // unless a generated registration removes a formula in between.
  std::optional<FormulaTable::HeadPlace> place = formula_list.head_place(key_scope, parts.key);
  if (Formula* registered = formula_list.at(*place)) {
    if (!generated) return 0;
    formula_list.erase(registered);
    place.reset();
  }

  ExpressionPtr tree;
  if (body != nullptr && *body != '\0') {
    tree = StringToExpression(body);
    if (!tree) return 1;
  }
  std::unique_ptr<Formula> formula = build_formula(key_scope, parts, std::move(tree));
  if (generated) formula->flags |= FORMULA_GENERATED;
  // The stored head keeps what the key drops (a leading "#"; a blank when
  // the head is all blanks): its place is then another.
  if (place && parts.head == parts.key) {
    formula_list.push_front(std::move(formula), *place);
  } else {
    formula_list.push_front(std::move(formula));
  }
  return 0;
}

void delete_formula(const char* scope, const char* name) {
  if (scope == nullptr || name == nullptr) throw_exception(ERR_NULL_ARGUMENT, df_constructors_unit, "", __LINE__);
  if (Formula* formula = find_formula(scope, name)) formula_list.erase(formula);
}

void remove_formulae(const char* scope) {
  if (scope == nullptr) throw_exception(ERR_NULL_ARGUMENT, df_constructors_unit, "", __LINE__);
  while (Formula* formula = formula_list.first_in_scope(scope)) formula_list.erase(formula);
}

void print_list() {
  std::printf("\nprint_list -------------\n");
  for (const Formula& formula : formula_list) {
    std::printf("%" PRIxPTR " %s\n", reinterpret_cast<uintptr_t>(&formula), formula.head.c_str());
  }
  std::printf("-----------------");
}

// Iterative, like the other walks of this unit: the order of the nodes does
// not change the result.
void rename_symbols(Expression* expression, const char* const* names, const char* new_name) {
  if (expression == nullptr || names == nullptr || new_name == nullptr) return;
  std::vector<Expression*> pending{expression};
  while (!pending.empty()) {
    Expression* node = pending.back();
    pending.pop_back();
    for (const char* const* entry = names; *entry != nullptr; ++entry) {
      if (same_name(node->name, *entry)) node->name = new_name;
    }
    for (const ExpressionPtr& child : node->children) {
      if (child) pending.push_back(child.get());
    }
  }
}

void check_condition(int flag) {
  if (flag == 0) throw "Exception....!!!";
}
