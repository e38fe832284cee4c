// Expression: the nodes of parsed formula bodies, calls and range-item
// patterns, with the builders that the grammar actions call, deep copy,
// structural matching and the debug printer.
#include "formula_engine/expression.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace {

char fold_case(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal when only the letters A-Z differ in case; every other byte must be equal.
bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold_case(a[i]) != fold_case(b[i])) return false;
  }
  return true;
}

}  // namespace

Expression::Expression(const char* name, uint8_t flags) : name(name ? name : ""), flags(flags) {}

// Trees built by resolution can be far deeper than the call stack allows for
// a recursive destruction: the subtree is taken apart with an explicit stack
// of pending nodes, so every node is destroyed without children.
Expression::~Expression() {
  if (children.empty()) return;
  std::vector<ExpressionPtr> pending = std::move(children);
  while (!pending.empty()) {
    ExpressionPtr node = std::move(pending.back());
    pending.pop_back();
    if (!node) continue;
    for (ExpressionPtr& child : node->children) pending.push_back(std::move(child));
    node->children.clear();
  }
}

void Expression::set_arguments(ArgumentList* list) {
  if (!list) return;
  children.reserve(children.size() + list->size());
  for (ExpressionPtr& argument : *list) children.push_back(std::move(argument));
  list->clear();
}

int Expression::equals(const Expression* other) const {
  if (!other) return 0;
  std::string_view own_name = name;
  if (!own_name.empty() && own_name.front() == '#') own_name.remove_prefix(1);
  if (!same_name_ignoring_case(own_name, other->name)) return 0;
  if (children.empty()) return 1;
  if (children.size() != other->children.size()) return 0;
  for (size_t i = 0; i < children.size(); ++i) {
    if (!children[i] || !children[i]->equals(other->children[i].get())) return 0;
  }
  return 1;
}

int Expression::print() const {
  if (flags & EXPR_OPERATOR) {
    std::printf("( ");
    if (!children.empty() && children[0]) children[0]->print();
    std::printf("%s ", name.c_str());
    if (children.size() > 1 && children[1]) children[1]->print();
    std::printf(" )");
    return 1;
  }
  std::printf("%s ", name.c_str());
  if (!children.empty()) {
    std::printf("(");
    const char* separator = "";
    for (const ExpressionPtr& child : children) {
      if (!child) continue;
      std::printf("%s", separator);
      child->print();
      separator = ", ";
    }
    std::printf(")");
  }
  return 1;
}

ExpressionPtr new_expression(const char* name, uint8_t flags) {
  return std::make_unique<Expression>(name, flags);
}

ArgumentList* prepend_argument(Expression* expression, ArgumentList* list) {
  ExpressionPtr argument(expression);
  std::unique_ptr<ArgumentList> created;
  if (!list) {
    created = std::make_unique<ArgumentList>();
    list = created.get();
  }
  list->push_front(std::move(argument));
  created.release();
  return list;
}

Expression* attach_arguments(Expression* node, ArgumentList* list) {
  node->set_arguments(list);
  return node;
}

int set_expression_flags(Expression* node, uint8_t bits) {
  node->flags = static_cast<uint8_t>(node->flags | bits);
  return node->flags;
}

ExpressionPtr copy_expression(const Expression* node) {
  ExpressionPtr copy = new_expression(nullptr, node->flags);
  copy->name = node->name;
  copy->children.reserve(node->children.size());
  for (const ExpressionPtr& child : node->children) {
    copy->children.push_back(child ? copy_expression(child.get()) : nullptr);
  }
  return copy;
}
