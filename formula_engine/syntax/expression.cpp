// Expression: the nodes of parsed formula bodies, calls and range-item
// patterns, their names and child lists, the builders that callers outside
// the grammars use, structural matching and the debug printer.
#include "formula_engine/syntax/expression.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "formula_engine/small_stack.h"
#include "formula_engine/syntax/span_reference.h"
#include "frame/name_compare.h"

namespace {

constexpr uint8_t owned_name = ExpressionName::owned_bit;
constexpr uint8_t constant_name = ExpressionName::constant_bit;
// Bounds that the 32-bit counts of names and child arrays keep to.
constexpr std::size_t longest_name = 0x7fffffff;
constexpr std::size_t most_children = 0x7fffffff;

}  // namespace

const char* make_long_name_text(char* place, std::string_view text, bool owned) {
  if (text.size() > longest_name) throw std::length_error("name too long");
  const std::size_t header = name_header_bytes(text.size());
  const auto size = static_cast<uint32_t>(text.size());
  std::memcpy(place, &size, sizeof size);
  place[header - 1] = static_cast<char>((owned ? owned_name : 0) | ExpressionName::long_bit);
  std::memcpy(place + header, text.data(), text.size());
  place[header + text.size()] = '\0';
  return place + header;
}

ExpressionName& ExpressionName::operator=(std::string_view text) {
  char* place = static_cast<char*>(::operator new(name_text_bytes(text.size())));
  const char* made = make_name_text(place, text, true);
  release();
  text_ = made;
  return *this;
}

namespace {

// The operator names of the formula grammar and the empty name: first the
// empty one, then those of one character in the order of single_operators, then the
// others.
constexpr std::string_view single_operators = "+-*/^<>=:&%!|";
constexpr std::string_view constant_names[] = {"",  "+", "-", "*", "/", "^",  "<",  ">",  "=",
                                               ":", "&", "%", "!", "|", ">=", "<=", "<>", "[]"};
static_assert(std::ranges::all_of(constant_names,
                                  [](std::string_view name) { return name.size() <= longest_constant_name; }));

// The constant texts, laid out as make_name_text() does. They live in
// static storage without destruction: trees that share them may outlive
// every other object of the library.
struct ConstantText {
  char bytes[2 + longest_constant_name + 1];
};

constexpr auto constant_texts = [] {
  std::array<ConstantText, std::size(constant_names)> texts{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i].bytes[0] = static_cast<char>(constant_names[i].size());
    texts[i].bytes[1] = static_cast<char>(constant_name);
    for (std::size_t j = 0; j < constant_names[i].size(); ++j) texts[i].bytes[2 + j] = constant_names[i][j];
  }
  return texts;
}();

// The position in constant_names of each name of one character, or -1.
constexpr auto single_operator_index = [] {
  std::array<int8_t, 256> index{};
  index.fill(-1);
  for (std::size_t i = 0; i < single_operators.size(); ++i) {
    index[static_cast<unsigned char>(single_operators[i])] = static_cast<int8_t>(i + 1);
  }
  return index;
}();

// The position of text in constant_names, or -1.
int constant_index(std::string_view text) {
  if (text.size() > longest_constant_name) return -1;
  if (text.empty()) return 0;
  if (text.size() == 1) return single_operator_index[static_cast<unsigned char>(text[0])];
  for (std::size_t i = 1 + single_operators.size(); i < std::size(constant_names); ++i) {
    if (constant_names[i] == text) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

const char* constant_name_text(std::string_view text) {
  const int index = constant_index(text);
  return index < 0 ? nullptr : constant_texts[static_cast<std::size_t>(index)].bytes + 2;
}

void ExpressionName::free_owned_text() noexcept {
  ::operator delete(const_cast<char*>(text_ - name_header_bytes(size())));
}

std::ostream& operator<<(std::ostream& out, const ExpressionName& name) { return out << name.view(); }

ExpressionPtr& ExpressionChildren::at(std::size_t i) {
  if (i >= size()) throw std::out_of_range("no such child");
  return slots()[i];
}

const ExpressionPtr& ExpressionChildren::at(std::size_t i) const {
  if (i >= size()) throw std::out_of_range("no such child");
  return slots()[i];
}

void ExpressionChildren::reserve(std::size_t capacity) {
  // Room that is there already, or none asked for (an own array of no
  // capacity would pass for a block's).
  if (capacity == 0 || (data_ && header().capacity >= capacity)) return;
  if (capacity > most_children) throw std::length_error("too many children");
  const std::size_t count = size();
  if (capacity < count) capacity = count;
  char* array = static_cast<char*>(::operator new(child_array_bytes(capacity)));
  new (array) Header{static_cast<uint32_t>(count), static_cast<uint32_t>(capacity)};
  auto* moved = reinterpret_cast<ExpressionPtr*>(array + sizeof(Header));
  ExpressionPtr* old = slots();
  for (std::size_t i = 0; i < count; ++i) new (moved + i) ExpressionPtr(std::move(old[i]));
  release();
  data_ = array;
}

void ExpressionChildren::push_back(ExpressionPtr child) {
  const std::size_t count = size();
  if (!data_ || header().capacity <= count) reserve(count < 2 ? 4 : 2 * count);
  new (slots() + count) ExpressionPtr(std::move(child));
  header().size = static_cast<uint32_t>(count + 1);
}

void ExpressionChildren::clear() noexcept {
  if (!data_) return;
  ExpressionPtr* first = slots();
  for (std::size_t i = 0; i < header().size; ++i) first[i].reset();
  header().size = 0;
}

void ExpressionChildren::forget() noexcept {
  if (!data_) return;
  header().size = 0;
  release();
}

// The slots are empty here: an array of the node's own goes, a block's stays.
void ExpressionChildren::release() noexcept {
  if (data_ && header().capacity != 0) ::operator delete(data_);
  data_ = nullptr;
}

namespace {

// The nodes that a destruction has still to visit. A block root is visited
// twice: first for its children, then, once they are all done, as the block
// to release (the root itself is destroyed by then). Destroying an ordinary
// tree allocates nothing.
struct PendingNode {
  Expression* node;
  void* block;  // not null: the block to release
};

// false when the entry cannot be kept: no more memory is to be had.
bool push(SmallStack<PendingNode>& pending, PendingNode entry) noexcept {
  try {
    pending.push(entry);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

// Trees built by resolution can be far deeper than the call stack allows for
// a recursive destruction: the subtree is taken apart with an explicit stack
// of pending nodes. Only when memory runs out for that stack does a subtree
// go recursively.
void ExpressionDeleter::operator()(Expression* node) const noexcept {
  SmallStack<PendingNode> pending;
  if (!push(pending, {node, nullptr})) return;
  while (!pending.empty()) {
    const PendingNode entry = pending.pop();
    if (entry.block) {
      ::operator delete(entry.block);
      continue;
    }
    Expression* current = entry.node;
    const Expression::Storage storage = current->storage_;
    if (storage == Expression::Storage::block_root && !push(pending, {nullptr, current->block()})) {
      // No room to remember the block: the subtree goes first, recursively.
      void* block = current->block();
      for (ExpressionPtr& child : current->children) child.reset();
      current->children.forget();
      current->~Expression();
      ::operator delete(block);
      continue;
    }
    for (ExpressionPtr& child : current->children) {
      if (child && !push(pending, {child.get(), nullptr})) {
        child.reset();
        continue;
      }
      child.release();
    }
    current->children.forget();
    current->~Expression();
    if (storage == Expression::Storage::own) ::operator delete(current);
  }
}

std::vector<ExpressionPtr> ArgumentList::take() {
  std::vector<ExpressionPtr> arguments;
  arguments.reserve(reversed_.size());
  for (auto argument = reversed_.rbegin(); argument != reversed_.rend(); ++argument) {
    arguments.push_back(std::move(*argument));
  }
  reversed_.clear();
  return arguments;
}

void Expression::set_arguments(ArgumentList* list) {
  if (!list) return;
  std::vector<ExpressionPtr> arguments = list->take();
  children.reserve(children.size() + arguments.size());
  for (ExpressionPtr& argument : arguments) children.push_back(std::move(argument));
}

bool Expression::equals(const Expression* other) const {
  if (!other) return false;
  if (!same_name(without_span_mark(name), other->name)) return false;
  if (children.empty()) return true;
  if (children.size() != other->children.size()) return false;
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!children[i] || !children[i]->equals(other->children[i].get())) return false;
  }
  return true;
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
  void* place = ::operator new(sizeof(Expression));
  try {
    return ExpressionPtr(new (place) Expression(name, flags));
  } catch (...) {
    ::operator delete(place);
    throw;
  }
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
