// Deep copies of trees into one block each: the nodes first (the root at the
// start, so that releasing the root releases the block), then their child
// arrays, then the names that are not constants.
#include <cstring>
#include <new>
#include <utility>

#include "formula_engine/expression.h"
#include "formula_engine/small_stack.h"

namespace {

struct BlockSize {
  std::size_t nodes = 0;
  std::size_t arrays = 0;  // bytes
  std::size_t names = 0;   // bytes
};

struct CopyStep {
  const Expression* source;
  Expression* copy;
};

// Both passes walk the tree in the same order with the same stack, so the
// second never grows it (it cannot fail once the block is allocated).
BlockSize measure(const Expression* root, SmallStack<CopyStep>& pending) {
  BlockSize size;
  pending.push({root, nullptr});
  while (!pending.empty()) {
    const Expression* node = pending.pop().source;
    ++size.nodes;
    if (!node->name.is_constant()) size.names += name_text_bytes(node->name.size());
    if (node->children.empty()) continue;
    size.arrays += child_array_bytes(node->children.size());
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
      if (*child) pending.push({child->get(), nullptr});
    }
  }
  return size;
}

}  // namespace

ExpressionPtr copy_expression(const Expression* root) {
  SmallStack<CopyStep> pending;
  const BlockSize size = measure(root, pending);
  char* block = static_cast<char*>(::operator new(size.nodes * sizeof(Expression) + size.arrays + size.names));
  char* next_node = block;
  char* next_array = block + size.nodes * sizeof(Expression);
  char* next_name = next_array + size.arrays;

  const auto place_node = [&](const Expression* source, Expression::Storage storage) {
    auto* copy = new (next_node) Expression(nullptr, source->flags, storage);
    next_node += sizeof(Expression);
    if (source->name.is_constant()) {
      copy->name.share(source->name.shared_text());
    } else {
      copy->name.share(make_name_text(next_name, source->name, false));
      next_name += name_text_bytes(source->name.size());
    }
    return copy;
  };

  ExpressionPtr copied(place_node(root, Expression::Storage::block_root));
  pending.push({root, copied.get()});
  while (!pending.empty()) {
    const auto [source, copy] = pending.pop();
    const std::size_t count = source->children.size();
    if (count == 0) continue;
    copy->children.share(make_child_array(next_array, count));
    next_array += child_array_bytes(count);
    for (std::size_t i = count; i-- > 0;) {
      const Expression* child = source->children[i].get();
      if (!child) continue;
      copy->children[i].reset(place_node(child, Expression::Storage::in_block));
      pending.push({child, copy->children[i].get()});
    }
  }
  return copied;
}
