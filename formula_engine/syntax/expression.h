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
//
// Storage. A parsed or copied tree is one block of memory that holds its
// nodes, their child lists and their names, and is released as one when its
// root is destroyed (expression_block.h). A tree stays freely editable: a
// child slot may take another tree (which it then owns), a node may take a
// new name or lose its children; what a block's nodes no longer use stays in
// the block until the block goes. A subtree must not be moved out of its
// tree: it lives in that tree's block.
#ifndef FORMULA_ENGINE_SYNTAX_EXPRESSION_H
#define FORMULA_ENGINE_SYNTAX_EXPRESSION_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

enum ExpressionFlag : uint8_t {
  EXPR_OPERATOR = 1,       // an operator node: name is the operator, children the operands
  EXPR_PARENTHESIZED = 2,  // a call, a parenthesised sub-expression or an inlined body
  EXPR_PARAMETER = 4,      // names a parameter of the formula that owns the tree
};

class Expression;

// Destroys a subtree: the trees that its slots own, the names and child
// lists that it allocated, and the node's own memory when it has its own.
struct ExpressionDeleter {
  void operator()(Expression* node) const noexcept;
};
using ExpressionPtr = std::unique_ptr<Expression, ExpressionDeleter>;

// The name of a node: a NUL-terminated text behind a header that holds its
// length and whether the name owns it (a name given after the node was
// built) or shares it (a block's text, or a constant). The header's last
// byte holds the kind bits; before it stands the length, in one byte up to
// 255 characters, else in four.
class ExpressionName {
 public:
  ExpressionName() = default;
  ~ExpressionName() { release(); }
  ExpressionName(const ExpressionName&) = delete;
  ExpressionName& operator=(const ExpressionName& other) { return *this = other.view(); }
  ExpressionName& operator=(std::string_view text);
  ExpressionName& operator=(const char* text) { return *this = std::string_view(text ? text : ""); }
  ExpressionName& operator=(const std::string& text) { return *this = std::string_view(text); }

  // A text with its header, laid out by make_name_text(); shared, not owned.
  void share(const char* text) {
    release();
    text_ = text;
  }
  const char* shared_text() const { return text_; }
  // One of the texts of constant_name_text(), which copies share.
  bool is_constant() const { return (kind() & constant_bit) != 0; }

  // The kind bits: whether the name owns its text, whether the text is a
  // constant, and whether the length takes four bytes.
  static constexpr uint8_t owned_bit = 1;
  static constexpr uint8_t constant_bit = 2;
  static constexpr uint8_t long_bit = 4;

  std::string_view view() const { return {text_, size()}; }
  operator std::string_view() const { return view(); }
  operator std::string() const { return std::string(view()); }
  const char* c_str() const { return text_; }
  std::size_t size() const {
    if ((kind() & long_bit) == 0) return static_cast<unsigned char>(text_[-2]);
    uint32_t size;
    std::memcpy(&size, text_ - 6, sizeof size);
    return size;
  }
  bool empty() const { return size() == 0; }
  char front() const { return *text_; }
  char operator[](std::size_t i) const { return text_[i]; }
  const char* begin() const { return text_; }
  const char* end() const { return text_ + size(); }

  friend bool operator==(const ExpressionName& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const ExpressionName& a, const char* b) { return a.view() == std::string_view(b); }

 private:
  uint8_t kind() const { return static_cast<uint8_t>(text_[-1]); }
  void release() noexcept {
    if (kind() & owned_bit) free_owned_text();
    text_ = empty_text + 2;
  }
  void free_owned_text() noexcept;

  // The empty name: no length, a constant.
  static constexpr char empty_text[3] = {0, static_cast<char>(constant_bit), 0};
  const char* text_ = empty_text + 2;
};

std::ostream& operator<<(std::ostream& out, const ExpressionName& name);

// The constant text of an operator name or of the empty name, shared by
// every tree; null for any other text. No constant text is longer than
// longest_constant_name, so a longer name need not be looked up.
constexpr std::size_t longest_constant_name = 2;
const char* constant_name_text(std::string_view text);

// Bytes that a name text of size characters takes with its header and NUL.
constexpr std::size_t name_header_bytes(std::size_t size) { return size <= 255 ? 2 : 6; }
constexpr std::size_t name_text_bytes(std::size_t size) { return name_header_bytes(size) + size + 1; }
// make_name_text() for a text of more than 255 characters.
const char* make_long_name_text(char* place, std::string_view text, bool owned);
// Copies the size bytes of a name; the short ones, most names, by moves of a
// fixed size that may overlap, without a call.
inline void copy_name_bytes(char* to, const char* from, std::size_t size) {
  if (size > 16) {
    std::memcpy(to, from, size);
  } else if (size >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else {
    for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
  }
}
// Lays out a name text in place (at least name_text_bytes(text.size())
// bytes); answers the text to share.
inline const char* make_name_text(char* place, std::string_view text, bool owned) {
  if (name_header_bytes(text.size()) != 2) return make_long_name_text(place, text, owned);
  place[0] = static_cast<char>(text.size());
  place[1] = static_cast<char>(owned ? ExpressionName::owned_bit : 0);
  copy_name_bytes(place + 2, text.data(), text.size());
  place[2 + text.size()] = '\0';
  return place + 2;
}

// The children of a node, in order: an array of owning slots behind an
// 8-byte header (size and capacity). An array of a block has capacity 0 and
// is not released with the node; appending to it moves the slots to an array
// of the node's own.
class ExpressionChildren {
 public:
  using iterator = ExpressionPtr*;
  using const_iterator = const ExpressionPtr*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  ExpressionChildren() = default;
  ~ExpressionChildren() {
    clear();
    release();
  }
  ExpressionChildren(const ExpressionChildren&) = delete;
  ExpressionChildren& operator=(const ExpressionChildren&) = delete;

  std::size_t size() const { return data_ ? header().size : 0; }
  bool empty() const { return size() == 0; }
  iterator begin() { return slots(); }
  iterator end() { return slots() + size(); }
  const_iterator begin() const { return slots(); }
  const_iterator end() const { return slots() + size(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  ExpressionPtr& operator[](std::size_t i) { return slots()[i]; }
  const ExpressionPtr& operator[](std::size_t i) const { return slots()[i]; }
  ExpressionPtr& at(std::size_t i);
  const ExpressionPtr& at(std::size_t i) const;
  ExpressionPtr& front() { return slots()[0]; }
  const ExpressionPtr& front() const { return slots()[0]; }
  ExpressionPtr& back() { return slots()[size() - 1]; }
  const ExpressionPtr& back() const { return slots()[size() - 1]; }

  void reserve(std::size_t capacity);
  void push_back(ExpressionPtr child);
  // Destroys every child; the list is then empty.
  void clear() noexcept;

  // Takes count slots laid out by make_child_array() in a block.
  void share(char* array) { data_ = array; }
  // The array that share() took; null for a node without children.
  const char* shared_array() const { return data_; }
  // Lets go of the slots without destroying the children (they were
  // released one by one).
  void forget() noexcept;

 private:
  struct Header {
    uint32_t size;
    uint32_t capacity;  // 0: the array belongs to a block
  };
  friend ExpressionPtr* lay_out_child_header(char* place, std::size_t count);
  friend std::size_t child_array_bytes(std::size_t count);
  friend std::size_t laid_out_child_count(const char* array);
  friend const ExpressionPtr* laid_out_children(const char* array);

  Header& header() const { return *std::launder(reinterpret_cast<Header*>(data_)); }
  ExpressionPtr* slots() const {
    return data_ ? std::launder(reinterpret_cast<ExpressionPtr*>(data_ + sizeof(Header))) : nullptr;
  }
  void release() noexcept;

  char* data_ = nullptr;
};

// Bytes that an array of count child slots takes with its header.
inline std::size_t child_array_bytes(std::size_t count) {
  return sizeof(ExpressionChildren::Header) + count * sizeof(ExpressionPtr);
}
// The header of an array of count slots of a block at place (aligned for a
// pointer); answers where its slots, not yet made, go.
inline ExpressionPtr* lay_out_child_header(char* place, std::size_t count) {
  new (place) ExpressionChildren::Header{static_cast<uint32_t>(count), 0};
  return reinterpret_cast<ExpressionPtr*>(place + sizeof(ExpressionChildren::Header));
}
// Lays out an array of count slots of a block at place (aligned for a
// pointer), slot i owning the tree child(i) (null for none), which is asked
// for i = 0, 1, ... in turn; answers it for ExpressionChildren::share.
template <typename Child>
char* make_child_array(char* place, std::size_t count, Child child) {
  ExpressionPtr* slots = lay_out_child_header(place, count);
  for (std::size_t i = 0; i < count; ++i) new (slots + i) ExpressionPtr(child(i));
  return place;
}
// An array of count empty slots.
inline char* make_child_array(char* place, std::size_t count) {
  return make_child_array(place, count, [](std::size_t) -> Expression* { return nullptr; });
}

// The count and the slots of an array that make_child_array() laid out.
inline std::size_t laid_out_child_count(const char* array) {
  return std::launder(reinterpret_cast<const ExpressionChildren::Header*>(array))->size;
}
inline const ExpressionPtr* laid_out_children(const char* array) {
  return std::launder(reinterpret_cast<const ExpressionPtr*>(array + sizeof(ExpressionChildren::Header)));
}

// A holder list of argument trees for attach_arguments, outside the grammars
// (which keep theirs in the parse's own storage). It owns its trees until
// attach_arguments() hands them to a node. Kept in reverse, so that putting
// an argument in front is an append.
class ArgumentList {
 public:
  std::size_t size() const { return reversed_.size(); }
  void push_front(ExpressionPtr argument) { reversed_.push_back(std::move(argument)); }
  // The trees in order; the list is left without them.
  std::vector<ExpressionPtr> take();

 private:
  std::vector<ExpressionPtr> reversed_;
};

class Expression {
 public:
  // Where the node's memory comes from.
  enum class Storage : uint8_t {
    own,         // allocated alone; released with the node
    block_root,  // the root of a block, which is released with it
    in_block,    // inside a block, released with the block
  };

  // A block root stands block_index nodes after the start of its block
  // (the nodes lead the block).
  explicit Expression(const char* name = nullptr, uint8_t flags = 0, Storage storage = Storage::own,
                      uint8_t block_index = 0)
      : flags(flags), storage_(storage), block_index_(block_index) {
    if (name && *name) this->name = name;
  }
  Expression(const Expression&) = delete;
  Expression& operator=(const Expression&) = delete;

  // The node's children become the trees of the list, in order; the list is
  // left without trees. Called only on a node that has no children yet.
  void set_arguments(ArgumentList* list);

  // True when this node matches other: names equal ignoring A-Z case, this
  // node's name taken less one leading "#"; a node without children matches
  // whatever children other has; otherwise child lists match pairwise and end
  // together. Flags play no part.
  bool equals(const Expression* other) const;

  // Debug dump of the subtree on standard output; answers 1. No export
  // reaches it: a debugging aid, also used by print_dependencies.
  int print() const;

  Storage storage() const { return storage_; }

  ExpressionName name;
  ExpressionChildren children;
  uint8_t flags = 0;

 private:
  friend struct ExpressionDeleter;
  ~Expression() = default;

  // The start of the block of a block root.
  void* block() noexcept { return reinterpret_cast<char*>(this) - std::size_t{block_index_} * sizeof(Expression); }

  Storage storage_;
  uint8_t block_index_;
};

ExpressionPtr new_expression(const char* name, uint8_t flags);

// Puts expression in front of list (a new list when list is null); answers the list.
ArgumentList* prepend_argument(Expression* expression, ArgumentList* list);

// set_arguments(list) on node, unless list is null; answers node.
Expression* attach_arguments(Expression* node, ArgumentList* list);

// Adds bits to the node's flags; answers the new flag set.
int set_expression_flags(Expression* node, uint8_t bits);

// Deep copy into one block: same names and flags, children copied in order.
ExpressionPtr copy_expression(const Expression* node);

// A copy, in one block, in which each node outside the trees put in place
// of others is first passed to replace, which answers the tree to copy in
// its place (copied as it is, not passed on), or null to keep the node.
struct NodeReplacement {
  const Expression* (*replace)(const Expression* node, const void* context);
  const void* context;
};
ExpressionPtr copy_expression(const Expression* node, const NodeReplacement& replacement);

#endif  // FORMULA_ENGINE_SYNTAX_EXPRESSION_H
