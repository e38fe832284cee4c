// ParseStorage: bump allocation in chunks for the trees under construction.
// Nothing in the chunks is ever destroyed one by one: the nodes are of a
// block (their names and child arrays belong to the chunks too).
#include "formula_engine/parse_storage.h"

#include <algorithm>
#include <new>

// allocate() rounds sizes up to kAlignment and nothing more, so a type with a stricter alignment
// could land on a misaligned address.
static_assert(alignof(Expression) <= ParseStorage::kAlignment && alignof(ParsedArguments) <= ParseStorage::kAlignment &&
              alignof(ParsedArguments::Cell) <= ParseStorage::kAlignment);

// Extra chunks double from 8192 bytes up to 1 MiB, and a larger request gets a chunk of its own
// size. The rest of the previous chunk is given up. next_ and left_ change last, so a failed
// allocation leaves the current chunk usable.
void ParseStorage::start_chunk(std::size_t bytes) {
  const std::size_t size = std::max(bytes, kFirstChunk << (more_chunks_.size() < 8 ? more_chunks_.size() + 1 : 8));
  more_chunks_.reserve(more_chunks_.size() + 1);
  more_chunks_.push_back(std::make_unique<char[]>(size));
  next_ = more_chunks_.back().get();
  left_ = size;
}

Expression* ParseStorage::node(std::string_view name, uint8_t flags) {
  auto* made = new (allocate(sizeof(Expression))) Expression(nullptr, flags, Expression::Storage::in_block);
  ++built_.nodes;
  if (const char* constant = constant_name_text(name)) {
    made->name.share(constant);
  } else {
    const std::size_t bytes = name_text_bytes(name.size());
    made->name.share(make_name_text(static_cast<char*>(allocate(bytes)), name, false));
    // Constant names are shared and take no room in the block, so only copied names are counted.
    built_.names += bytes;
  }
  return made;
}

Expression* ParseStorage::operator_node(std::string_view name, Expression* left, Expression* right) {
  Expression* made = node(name, EXPR_OPERATOR);
  // A null right operand gives a single child, as for x%, rather than an empty second slot.
  ExpressionChildren& children = children_of(made, right ? 2 : 1);
  children[0].reset(left);
  if (right) children[1].reset(right);
  return made;
}

// The last argument arrives first: for f(a, b) the calls bring b, then a, and the cells read a, b
// with count 2.
ParsedArguments* ParseStorage::prepend(Expression* argument, ParsedArguments* arguments) {
  if (!arguments) arguments = new (allocate(sizeof(ParsedArguments))) ParsedArguments;
  arguments->first = new (allocate(sizeof(ParsedArguments::Cell))) ParsedArguments::Cell{argument, arguments->first};
  ++arguments->count;
  return arguments;
}

// arguments must not be null; its count sizes the array that the cells then fill exactly.
void ParseStorage::attach(Expression* node, const ParsedArguments* arguments) {
  ExpressionChildren& children = children_of(node, arguments->count);
  std::size_t i = 0;
  for (const ParsedArguments::Cell* cell = arguments->first; cell; cell = cell->next) children[i++].reset(cell->argument);
}

ExpressionChildren& ParseStorage::children_of(Expression* node, std::size_t count) {
  const std::size_t bytes = child_array_bytes(count);
  node->children.share(make_child_array(static_cast<char*>(allocate(bytes)), count));
  built_.arrays += bytes;
  return node->children;
}
