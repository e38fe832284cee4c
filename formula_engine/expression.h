// Expression: one node of the trees that the formula grammar and the call
// grammar build (formula bodies, calls of user formulas, range-item patterns).
//
// Shapes, relied on by every walker of the formula engine:
//   word w               leaf "w"
//   call f(a, b)         "f", EXPR_PARENTHESIZED, one child per argument
//   f()                  "f", EXPR_PARENTHESIZED, one child "" (no flags)
//   f(a,)                "f", EXPR_PARENTHESIZED, a then ""
//   x op y               op, EXPR_OPERATOR, x and y
//   +x, -x               "+"/"-", EXPR_OPERATOR, "" with EXPR_OPERATOR, then x
//   x%                   "%", EXPR_OPERATOR, x
//   (x)                  x with EXPR_PARENTHESIZED added
//   n!x, n|x, [n]x       "!", "|", "[]", EXPR_OPERATOR, leaf n and x
#ifndef FORMULA_ENGINE_EXPRESSION_H
#define FORMULA_ENGINE_EXPRESSION_H

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

enum ExpressionFlag : uint8_t {
  EXPR_OPERATOR = 1,       // an operator node: name is the operator, children the operands
  EXPR_PARENTHESIZED = 2,  // a call, a parenthesised sub-expression or an inlined body
  EXPR_PARAMETER = 4,      // names a parameter of the formula that owns the tree
};

class Expression;
using ExpressionPtr = std::unique_ptr<Expression>;

// A holder list of argument trees built by the grammars' argument-list rules
// (right-recursive, so each argument is put in front). It owns its trees
// until attach_arguments() hands them to a node.
using ArgumentList = std::deque<ExpressionPtr>;

class Expression {
 public:
  explicit Expression(const char* name = nullptr, uint8_t flags = 0);
  ~Expression();
  Expression(const Expression&) = delete;
  Expression& operator=(const Expression&) = delete;

  // The node's children become the trees of the list, in order; the list is
  // left without trees. Called only on a node that has no children yet.
  void set_arguments(ArgumentList* list);

  // 1 when this node matches other: names equal ignoring A-Z case, this
  // node's name taken less one leading "#"; a node without children matches
  // whatever children other has; otherwise child lists match pairwise and end
  // together. Flags play no part.
  int equals(const Expression* other) const;

  // Debug dump of the subtree on standard output; answers 1.
  int print() const;

  std::string name;
  uint8_t flags = 0;
  std::vector<ExpressionPtr> children;
};

ExpressionPtr new_expression(const char* name, uint8_t flags);

// Puts expression in front of list (a new list when list is null); answers the list.
ArgumentList* prepend_argument(Expression* expression, ArgumentList* list);

// set_arguments(list) on node, unless list is null; answers node.
Expression* attach_arguments(Expression* node, ArgumentList* list);

// Adds bits to the node's flags; answers the new flag set.
int set_expression_flags(Expression* node, uint8_t bits);

// Deep copy: same names and flags, children copied in order.
ExpressionPtr copy_expression(const Expression* node);

#endif  // FORMULA_ENGINE_EXPRESSION_H
