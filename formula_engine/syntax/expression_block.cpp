// Deep copies of trees into one block each: the nodes first (the root at the
// start, so that releasing the root releases the block), then their child
// arrays, then the names that are not constants.
//
// A tree that a replacement puts in place of several nodes (an argument in
// place of each use of its parameter) is measured once and copied whole at
// its first place; each later place takes a relocated clone of that first
// copy, so a copy in which one argument stands many times costs little more
// than writing it.
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>

#include "formula_engine/small_stack.h"
#include "formula_engine/syntax/expression.h"

namespace {

// What the block of a tree takes: its nodes, the bytes of its child arrays
// (child_array_bytes) and of its names that are not constants
// (name_text_bytes).
struct TreeBlockSize {
  std::size_t nodes = 0;
  std::size_t arrays = 0;
  std::size_t names = 0;
};

// A node to copy, and whether the replacement still applies to it (it does
// not inside a tree that took a node's place).
struct MeasureStep {
  const Expression* source;
  bool replaceable;
};

struct CopyStep {
  const Expression* source;
  Expression* copy;
  bool replaceable;
};

// The node that a copy holds in the place of node; replaceable becomes false
// when it is a replacement (which may be node itself: an argument in the
// place of the parameter that names it).
const Expression* replaced(const Expression* node, bool& replaceable, const NodeReplacement* replacement) {
  if (!replaceable) return node;
  const Expression* replacing = replacement->replace(node, replacement->context);
  if (replacing == nullptr) return node;
  replaceable = false;
  return replacing;
}

TreeBlockSize measure(const Expression* root, const NodeReplacement* replacement);

void add_size(TreeBlockSize& size, const TreeBlockSize& more) {
  size.nodes += more.nodes;
  size.arrays += more.arrays;
  size.names += more.names;
}

TreeBlockSize measure(const Expression* root, const NodeReplacement* replacement) {
  TreeBlockSize size;
  std::unordered_map<const Expression*, TreeBlockSize> replacement_sizes;
  SmallStack<MeasureStep> pending;
  pending.push({root, replacement != nullptr});
  while (!pending.empty()) {
    auto [source, replaceable] = pending.pop();
    const bool was_replaceable = replaceable;
    const Expression* node = replaced(source, replaceable, replacement);
    if (was_replaceable && !replaceable) {
      const auto [known, added] = replacement_sizes.try_emplace(node);
      if (added) known->second = measure(node, nullptr);
      add_size(size, known->second);
      continue;
    }
    ++size.nodes;
    if (!node->name.is_constant()) size.names += name_text_bytes(node->name.size());
    if (node->children.empty()) continue;
    size.arrays += child_array_bytes(node->children.size());
    for (const ExpressionPtr& child : node->children) {
      if (child) pending.push({child.get(), replaceable});
    }
  }
  return size;
}

// Copies the laid-out text of name, header and NUL included, to place (the
// name_text_bytes of its size); the copy is shared, not owned.
const char* copy_name_text(char* place, const ExpressionName& name) {
  const std::size_t header = name_header_bytes(name.size());
  std::memcpy(place, name.shared_text() - header, name_text_bytes(name.size()));
  place[header - 1] = static_cast<char>(place[header - 1] & ~ExpressionName::owned_bit);
  return place + header;
}

// Places the nodes, arrays and names of a copy in a block of the given size,
// checking every placement against it.
class BlockWriter {
 public:
  explicit BlockWriter(const TreeBlockSize& size)
      : block_(static_cast<char*>(::operator new(size.nodes * sizeof(Expression) + size.arrays + size.names))),
        next_node_(block_),
        nodes_end_(block_ + size.nodes * sizeof(Expression)),
        next_array_(nodes_end_),
        arrays_end_(nodes_end_ + size.arrays),
        next_name_(arrays_end_),
        names_end_(arrays_end_ + size.names) {}

  // The first node placed is the block's root: releasing it releases the
  // block. Null when the node does not fit.
  Expression* node(const Expression& source) {
    const bool root = next_node_ == block_;
    if (static_cast<std::size_t>(nodes_end_ - next_node_) < sizeof(Expression)) return nullptr;
    const std::size_t name_bytes = source.name.is_constant() ? 0 : name_text_bytes(source.name.size());
    if (static_cast<std::size_t>(names_end_ - next_name_) < name_bytes) return nullptr;
    auto* copy = new (next_node_)
        Expression(nullptr, source.flags, root ? Expression::Storage::block_root : Expression::Storage::in_block);
    next_node_ += sizeof(Expression);
    if (name_bytes == 0) {
      copy->name.share(source.name.shared_text());
    } else {
      copy->name.share(copy_name_text(next_name_, source.name));
      next_name_ += name_bytes;
    }
    return copy;
  }

  // An array of count slots for copy; false when it does not fit.
  bool children(Expression& copy, std::size_t count) {
    const std::size_t bytes = child_array_bytes(count);
    if (static_cast<std::size_t>(arrays_end_ - next_array_) < bytes) return false;
    copy.children.share(make_child_array(next_array_, count));
    next_array_ += bytes;
    return true;
  }

  // The block when no node was placed in it; the root owns it otherwise.
  void release_if_unused() {
    if (next_node_ == block_) ::operator delete(block_);
  }

  // Where the next node, array and name go.
  struct Mark {
    char* node;
    char* array;
    char* name;
  };
  Mark mark() const { return {next_node_, next_array_, next_name_}; }

  // Places a copy of what was placed from `from` to `to`, a tree placed
  // whole with its root first, and answers the copy's root; null when it
  // does not fit. Never the block's first node.
  Expression* clone(const Mark& from, const Mark& to) {
    const auto nodes = static_cast<std::size_t>(to.node - from.node);
    const auto arrays = static_cast<std::size_t>(to.array - from.array);
    const auto names = static_cast<std::size_t>(to.name - from.name);
    if (next_node_ == block_ || nodes == 0 || static_cast<std::size_t>(nodes_end_ - next_node_) < nodes ||
        static_cast<std::size_t>(arrays_end_ - next_array_) < arrays ||
        static_cast<std::size_t>(names_end_ - next_name_) < names) {
      return nullptr;
    }
    char* const root = next_node_;
    std::memcpy(next_name_, from.name, names);
    for (char* at = from.node; at != to.node; at += sizeof(Expression)) {
      const Expression& source = *std::launder(reinterpret_cast<Expression*>(at));
      auto* copy = new (root + (at - from.node)) Expression(nullptr, source.flags, Expression::Storage::in_block);
      // Names that are not constants lie in the block's names.
      const char* text = source.name.shared_text();
      copy->name.share(source.name.is_constant() ? text : next_name_ + (text - from.name));
    }
    for (char* at = from.node; at != to.node; at += sizeof(Expression)) {
      const Expression& source = *std::launder(reinterpret_cast<Expression*>(at));
      const std::size_t count = source.children.size();
      if (count == 0) continue;
      Expression& copy = *std::launder(reinterpret_cast<Expression*>(root + (at - from.node)));
      copy.children.share(make_child_array(next_array_ + (source.children.shared_array() - from.array), count));
      for (std::size_t i = 0; i < count; ++i) {
        const Expression* child = source.children[i].get();
        if (child == nullptr) continue;
        char* place = root + (reinterpret_cast<const char*>(child) - from.node);
        copy.children[i].reset(std::launder(reinterpret_cast<Expression*>(place)));
      }
    }
    next_node_ += nodes;
    next_array_ += arrays;
    next_name_ += names;
    return std::launder(reinterpret_cast<Expression*>(root));
  }

 private:
  char* block_;
  char* next_node_;
  char* nodes_end_;
  char* next_array_;
  char* arrays_end_;
  char* next_name_;
  char* names_end_;
};

}  // namespace

namespace {

// The first copy of each tree that a replacement put in place of a node.
struct PlacedTree {
  BlockWriter::Mark from;
  BlockWriter::Mark to;
};
using PlacedTrees = std::unordered_map<const Expression*, PlacedTree>;

bool copy_pending(BlockWriter& writer, SmallStack<CopyStep>& pending, const NodeReplacement* replacement,
                  PlacedTrees& placed);

// A copy of a tree that took a node's place, whole: a clone of its first copy
// when there is one. Null when it does not fit.
Expression* place_replacing_tree(BlockWriter& writer, const Expression* tree, PlacedTrees& placed) {
  const auto known = placed.find(tree);
  if (known != placed.end()) return writer.clone(known->second.from, known->second.to);
  const BlockWriter::Mark from = writer.mark();
  Expression* copy = writer.node(*tree);
  if (copy == nullptr) return nullptr;
  SmallStack<CopyStep> pending;
  pending.push({tree, copy, false});
  if (!copy_pending(writer, pending, nullptr, placed)) return nullptr;
  placed.emplace(tree, PlacedTree{from, writer.mark()});
  return copy;
}

// Copies the children of the nodes on pending and their subtrees; false
// when the block is too small.
bool copy_pending(BlockWriter& writer, SmallStack<CopyStep>& pending, const NodeReplacement* replacement,
                  PlacedTrees& placed) {
  while (!pending.empty()) {
    const auto [source, copy, replaceable] = pending.pop();
    const std::size_t count = source->children.size();
    if (count == 0) continue;
    if (!writer.children(*copy, count)) return false;
    for (std::size_t i = 0; i < count; ++i) {
      const Expression* original = source->children[i].get();
      if (!original) continue;
      bool child_replaceable = replaceable;
      const Expression* child = replaced(original, child_replaceable, replacement);
      if (replaceable && !child_replaceable) {
        copy->children[i].reset(place_replacing_tree(writer, child, placed));
        if (!copy->children[i]) return false;
        continue;
      }
      copy->children[i].reset(writer.node(*child));
      if (!copy->children[i]) return false;
      pending.push({child, copy->children[i].get(), child_replaceable});
    }
  }
  return true;
}

ExpressionPtr copy_into(const Expression* root, const TreeBlockSize& size, const NodeReplacement* replacement) {
  BlockWriter writer(size);
  bool root_replaceable = replacement != nullptr;
  const Expression* root_source = replaced(root, root_replaceable, replacement);
  ExpressionPtr copied(writer.node(*root_source));
  if (!copied) {
    writer.release_if_unused();
    return nullptr;
  }
  SmallStack<CopyStep> pending;
  pending.push({root_source, copied.get(), root_replaceable});
  PlacedTrees placed;
  if (!copy_pending(writer, pending, replacement, placed)) return nullptr;
  return copied;
}

}  // namespace

ExpressionPtr copy_expression(const Expression* node) { return copy_into(node, measure(node, nullptr), nullptr); }

ExpressionPtr copy_expression(const Expression* node, const NodeReplacement& replacement) {
  return copy_into(node, measure(node, &replacement), &replacement);
}
