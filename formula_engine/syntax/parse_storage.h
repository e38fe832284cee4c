// ParseStorage: where one parse builds its tree. The grammar actions take
// nodes, names and child arrays from three areas in the parse's own frame,
// laid out as the block of a tree lays them out (nodes, then child arrays,
// then names), and argument holders from chunks beside them; everything goes
// as one when the parse ends. A parse that succeeds moves its tree into a
// block of its own in one pass over the areas (take_tree), one allocation,
// where each node keeps its place.
// A tree that outgrows an area continues in the chunks and is copied node by
// node instead.
#ifndef FORMULA_ENGINE_SYNTAX_PARSE_STORAGE_H
#define FORMULA_ENGINE_SYNTAX_PARSE_STORAGE_H

#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "formula_engine/syntax/expression.h"

// The arguments of a call while the grammar collects them, in order.
struct ParsedArguments {
  struct Cell {
    Expression* argument;
    Cell* next;
  };
  Cell* first = nullptr;
  std::size_t count = 0;
};

class ParseStorage {
 public:
  ParseStorage() = default;
  ParseStorage(const ParseStorage&) = delete;
  ParseStorage& operator=(const ParseStorage&) = delete;

  // A node named name (copied, or shared when it is a constant text).
  Expression* node(std::string_view name, uint8_t flags);
  // A node with the given operands as its children, in order.
  Expression* operator_node(std::string_view name, Expression* left, Expression* right = nullptr);
  // Puts argument in front of arguments (a new holder when null).
  ParsedArguments* prepend(Expression* argument, ParsedArguments* arguments);
  // The arguments become the node's children, in order.
  void attach(Expression* node, const ParsedArguments* arguments);

  // The tree of root, a node of this storage that holds every node built
  // (as after a complete parse), in a block of its own.
  ExpressionPtr take_tree(const Expression* root);

  // Everything placed here holds pointers and counts at most.
  static constexpr std::size_t alignment = alignof(void*);
  // The nodes that a tree taken in one pass holds at most.
  static constexpr std::size_t node_capacity = 128;

 private:
  // Bump allocation from the current chunk; a new chunk when it is full.
  void* allocate(std::size_t bytes) {
    bytes = (bytes + alignment - 1) / alignment * alignment;
    if (bytes > left_) start_chunk(bytes);
    void* place = next_;
    next_ += bytes;
    left_ -= bytes;
    return place;
  }
  // A chunk of at least bytes (a multiple of alignment) becomes the current one.
  void start_chunk(std::size_t bytes);
  // bytes from an area of the tree, or from the chunks when it is full.
  char* take_from(char* area, std::size_t capacity, std::size_t& used, std::size_t bytes) {
    if (outgrown_ || capacity - used < bytes) return outgrow(bytes);
    char* place = area + used;
    used += bytes;
    return place;
  }
  // bytes from the chunks, where the rest of the tree continues.
  char* outgrow(std::size_t bytes);
  // The node's children become child(0) .. child(count - 1), in order.
  template <typename Child>
  void give_children(Expression* node, std::size_t count, Child child) {
    char* place = take_from(arrays_, array_area_size, array_bytes_, child_array_bytes(count));
    node->children.share(make_child_array(place, count, child));
  }

  // The areas of the tree. outgrown_ once any of it lies in the chunks.
  static constexpr std::size_t node_area_size = node_capacity * sizeof(Expression);
  static constexpr std::size_t array_area_size = 2048;
  static constexpr std::size_t name_area_size = 2048;
  alignas(Expression) char nodes_[node_area_size];
  alignas(alignment) char arrays_[array_area_size];
  char names_[name_area_size];
  std::size_t node_bytes_ = 0;
  std::size_t array_bytes_ = 0;
  std::size_t name_bytes_ = 0;
  bool outgrown_ = false;

  static constexpr std::size_t first_chunk_size = 2048;
  alignas(std::max_align_t) char first_chunk_[first_chunk_size];
  char* next_ = first_chunk_;
  std::size_t left_ = first_chunk_size;
  std::vector<std::unique_ptr<char[]>> more_chunks_;
};

// The grammar actions, inline in the parsers.

inline Expression* ParseStorage::node(std::string_view name, uint8_t flags) {
  char* place = take_from(nodes_, node_area_size, node_bytes_, sizeof(Expression));
  auto* made = new (place) Expression(nullptr, flags, Expression::Storage::in_block);
  if (const char* constant = name.size() <= longest_constant_name ? constant_name_text(name) : nullptr) {
    made->name.share(constant);
  } else {
    char* text = take_from(names_, name_area_size, name_bytes_, name_text_bytes(name.size()));
    made->name.share(make_name_text(text, name, false));
  }
  return made;
}

inline Expression* ParseStorage::operator_node(std::string_view name, Expression* left, Expression* right) {
  Expression* made = node(name, EXPR_OPERATOR);
  give_children(made, right ? 2 : 1, [left, right](std::size_t i) { return i == 0 ? left : right; });
  return made;
}

inline ParsedArguments* ParseStorage::prepend(Expression* argument, ParsedArguments* arguments) {
  if (!arguments) arguments = new (allocate(sizeof(ParsedArguments))) ParsedArguments;
  arguments->first = new (allocate(sizeof(ParsedArguments::Cell))) ParsedArguments::Cell{argument, arguments->first};
  ++arguments->count;
  return arguments;
}

inline void ParseStorage::attach(Expression* node, const ParsedArguments* arguments) {
  // The slots are made in order, so the cells are read in order.
  const ParsedArguments::Cell* cell = arguments->first;
  give_children(node, arguments->count, [&cell](std::size_t) {
    Expression* argument = cell->argument;
    cell = cell->next;
    return argument;
  });
}

#endif  // FORMULA_ENGINE_SYNTAX_PARSE_STORAGE_H
