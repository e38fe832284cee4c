// ParseStorage: where one parse builds its tree. The grammar actions take
// nodes, names, argument holders and child arrays from a few chunks that the
// parse releases as one when it ends; a parse that succeeds answers a copy of
// its tree in a block of its own (copy_expression), one allocation.
#ifndef FORMULA_ENGINE_PARSE_STORAGE_H
#define FORMULA_ENGINE_PARSE_STORAGE_H

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "formula_engine/expression.h"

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

  // Everything placed here holds pointers and counts at most.
  static constexpr std::size_t kAlignment = alignof(void*);

  // The block that a tree of every node built so far takes.
  const TreeBlockSize& built() const { return built_; }

 private:
  // Bump allocation from the current chunk; a new chunk when it is full.
  void* allocate(std::size_t bytes) {
    bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    if (bytes > left_) start_chunk(bytes);
    void* place = next_;
    next_ += bytes;
    left_ -= bytes;
    return place;
  }
  // A chunk of at least bytes (a multiple of kAlignment) becomes the current one.
  void start_chunk(std::size_t bytes);
  ExpressionChildren& children_of(Expression* node, std::size_t count);

  TreeBlockSize built_;

  static constexpr std::size_t kFirstChunk = 4096;
  alignas(std::max_align_t) char first_chunk_[kFirstChunk];
  char* next_ = first_chunk_;
  std::size_t left_ = kFirstChunk;
  std::vector<std::unique_ptr<char[]>> more_chunks_;
};

#endif  // FORMULA_ENGINE_PARSE_STORAGE_H
