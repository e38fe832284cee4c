// The printer of resolution. Trees under resolution can be deeper than the
// call stack allows for a recursive walk, so the printer keeps its own stack
// of what is still to be written.
#include "formula_engine/resolution/print_expression.h"

#include <vector>

#include "formula_engine/result_string.h"

namespace {

// One piece of output still to be written: a subtree, or a text.
struct Piece {
  const Expression* node;
  std::string_view text;
};

class Printer {
 public:
  explicit Printer(std::string_view scope) : scope_(scope) {}

  void print(const Expression* root) {
    node(root);
    while (!pending_.empty()) {
      const Piece piece = pending_.back();
      pending_.pop_back();
      if (piece.node == nullptr) {
        result_string += piece.text;
      } else {
        expand(*piece.node);
      }
    }
  }

 private:
  // Pieces are pushed in reverse order: the last pushed is written first.
  void node(const Expression* subtree) {
    if (subtree != nullptr) pending_.push_back({subtree, {}});
  }
  void text(std::string_view written) { pending_.push_back({nullptr, written}); }

  std::string_view written_name(const Expression& node) const {
    return is_this_book(node.name) ? scope_ : std::string_view(node.name);
  }

  static const Expression* argument(const Expression& node, std::size_t index) {
    return index < node.children.size() ? node.children[index].get() : nullptr;
  }

  void expand(const Expression& current) {
    const std::string_view name = written_name(current);
    if (!(current.flags & EXPR_OPERATOR)) {
      if (!current.children.empty()) {
        text(")");
        for (std::size_t i = current.children.size(); i-- > 0;) {
          node(current.children[i].get());
          if (i > 0) text(",");
        }
        text("(");
      }
      text(name);
      return;
    }
    const Expression* first = argument(current, 0);
    const Expression* second = argument(current, 1);
    if (current.name == "|" || current.name == "!") {
      node(second);
      text(name);
      node(first);
    } else if (current.name == "[]") {
      node(second);
      text("]");
      node(first);
      text("[");
    } else {
      const bool parenthesized = current.flags & EXPR_PARENTHESIZED;
      if (parenthesized) text(")");
      node(second);
      text(name);
      node(first);
      if (parenthesized) text("(");
    }
  }

  std::string_view scope_;
  std::vector<Piece> pending_;
};

}  // namespace

void print_expression(std::string_view scope, const Expression* node) { Printer(scope).print(node); }
