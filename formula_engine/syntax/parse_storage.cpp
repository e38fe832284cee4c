// ParseStorage: bump allocation in the tree's areas and in chunks for the
// trees under construction. Nothing here is ever destroyed one by one: the
// nodes are of a block (their names and child arrays belong to the storage
// too).
#include "formula_engine/syntax/parse_storage.h"

#include <algorithm>
#include <cstring>
#include <new>

static_assert(alignof(Expression) <= ParseStorage::alignment && alignof(ParsedArguments) <= ParseStorage::alignment &&
              alignof(ParsedArguments::Cell) <= ParseStorage::alignment);
static_assert(sizeof(ExpressionPtr) % ParseStorage::alignment == 0, "child arrays follow each other without padding");

void ParseStorage::start_chunk(std::size_t bytes) {
  const std::size_t size = std::max(bytes, first_chunk_size << (more_chunks_.size() < 8 ? more_chunks_.size() + 1 : 8));
  more_chunks_.reserve(more_chunks_.size() + 1);
  more_chunks_.push_back(std::unique_ptr<char[]>(new char[size]));
  next_ = more_chunks_.back().get();
  left_ = size;
}

char* ParseStorage::outgrow(std::size_t bytes) {
  outgrown_ = true;
  return static_cast<char*>(allocate(bytes));
}

// The block holds the three areas one after the other, as they are: every
// pointer between them moves by the distance its target area moved, and the
// root stays where it was built among the nodes.
namespace {

struct Relocation {
  const char* nodes;  // the node area
  const char* arrays;
  const char* names;
  char* block;
  std::size_t array_offset;  // where the child arrays begin in the block
  std::size_t name_offset;

  Expression* node(const Expression* source) const {
    return std::launder(reinterpret_cast<Expression*>(block + (reinterpret_cast<const char*>(source) - nodes)));
  }
  char* array(const char* source) const { return block + array_offset + (source - arrays); }
  const char* name(const ExpressionName& source) const {
    if (source.is_constant()) return source.shared_text();
    return block + name_offset + (source.shared_text() - names);
  }
};

}  // namespace

static_assert(ParseStorage::node_capacity <= 256, "a block root's place among the nodes fits its byte");

ExpressionPtr ParseStorage::take_tree(const Expression* root) {
  if (outgrown_) return copy_expression(root);
  const std::size_t bytes = node_bytes_ + array_bytes_ + name_bytes_;
  char* block = static_cast<char*>(::operator new(bytes));
  const Relocation moved{nodes_, arrays_, names_, block, node_bytes_, node_bytes_ + array_bytes_};
  const auto root_index = static_cast<std::size_t>(reinterpret_cast<const char*>(root) - nodes_) / sizeof(Expression);
  const auto* sources = std::launder(reinterpret_cast<const Expression*>(nodes_));
  for (std::size_t i = 0; i < node_bytes_ / sizeof(Expression); ++i) {
    const Expression& source = sources[i];
    auto* copy = i == root_index
                     ? new (block + i * sizeof(Expression))
                           Expression(nullptr, source.flags, Expression::Storage::block_root, static_cast<uint8_t>(i))
                     : new (block + i * sizeof(Expression))
                           Expression(nullptr, source.flags, Expression::Storage::in_block);
    copy->name.share(moved.name(source.name));
    if (const char* array = source.children.shared_array()) copy->children.share(moved.array(array));
  }
  for (std::size_t offset = 0; offset < array_bytes_;) {
    const char* array = arrays_ + offset;
    const std::size_t count = laid_out_child_count(array);
    const ExpressionPtr* children = laid_out_children(array);
    make_child_array(block + moved.array_offset + offset, count,
                     [&moved, children](std::size_t i) { return moved.node(children[i].get()); });
    offset += child_array_bytes(count);
  }
  if (name_bytes_ != 0) std::memcpy(block + moved.name_offset, names_, name_bytes_);
  return ExpressionPtr(moved.node(root));
}
