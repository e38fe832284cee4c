// ParameterList: the parameter names of one formula definition and the
// arguments of the call most recently bound to them, with the substitution
// of bound arguments into expression trees.
#ifndef FORMULA_ENGINE_TABLE_PARAMETER_LIST_H
#define FORMULA_ENGINE_TABLE_PARAMETER_LIST_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formula_engine/syntax/expression.h"

class ParameterList {
 public:
  // text is the part of a definition from its first "(" to its end, or
  // empty. The names are the tokens after the first "(" separated by blanks,
  // tabs, commas and ")"; every one is kept, however many there are.
  explicit ParameterList(std::string_view text = {});
  // The names are views into the list's own text.
  ParameterList(const ParameterList&) = delete;
  ParameterList& operator=(const ParameterList&) = delete;

  std::string_view text() const { return definition_ ? std::string_view(definition_->text) : std::string_view(); }
  const std::vector<std::string_view>& names() const { return definition_ ? definition_->names : no_names; }
  int32_t count() const { return static_cast<int32_t>(names().size()); }

  // True when one of the names equals name case-insensitively.
  bool contains(std::string_view name) const;

  // The argument bound at the position of the first name that equals name
  // case-insensitively; null when no name matches or when the call bound
  // fewer arguments than that position.
  const Expression* find_argument(std::string_view name) const;

  // The argument list of the call bound last (the child list of its call
  // node, in call order), or null before the first binding. It belongs to
  // the call's tree: a binding is valid only while that tree lives.
  const ExpressionChildren* arguments = nullptr;

 private:
  // The text and its names, held apart from the list: a definition without
  // a "(" (no text, no names) takes no more than the pointer.
  struct Definition {
    explicit Definition(std::string_view text) : text(text) {}
    std::string text;
    std::vector<std::string_view> names;
  };
  static const std::vector<std::string_view> no_names;

  std::unique_ptr<Definition> definition_;
};

// Replaces, in place, every node of the tree in slot whose name is bound to
// an argument of params by a deep copy of that argument (the copy is not
// searched again), releasing the replaced node with its children. Answers the
// tree now in slot, or null when slot holds none.
Expression* substitute_parameters(ExpressionPtr& slot, const ParameterList& params);

// The tree that substitute_parameters would leave in a copy of node, made
// in one block.
ExpressionPtr copy_substituted(const Expression* node, const ParameterList& params);

#endif  // FORMULA_ENGINE_TABLE_PARAMETER_LIST_H
