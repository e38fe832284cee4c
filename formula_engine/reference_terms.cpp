// ReferenceTerms: the numbering of folded names and of subtrees.
#include "formula_engine/reference_terms.h"

#include "frame/name_compare.h"

uint32_t ReferenceTerms::term(const std::string& name, const std::vector<uint32_t>& children) {
  std::string folded(name);
  for (char& c : folded) c = fold_name_char(c);
  // The size is read before the insertion, so a new name gets the next free number, starting at 0.
  const uint32_t name_number = names_.try_emplace(std::move(folded), static_cast<uint32_t>(names_.size())).first->second;
  if (children.size() <= 1) {
    // The name number fills the upper 32 bits. For name 3 the lower half is 0 without a child and
    // 1 for child number 0, so the two keys differ.
    const uint64_t key = static_cast<uint64_t>(name_number) << 32 | (children.empty() ? 0 : children.front() + 1ull);
    return small_terms_.try_emplace(key, count_++).first->second;
  }
  // Each number takes four bytes, so the key's length fixes the child count: two children give 12
  // bytes.
  std::string key(reinterpret_cast<const char*>(&name_number), sizeof(uint32_t));
  key.append(reinterpret_cast<const char*>(children.data()), children.size() * sizeof(uint32_t));
  return terms_.try_emplace(std::move(key), count_++).first->second;
}

// Recursion over one tree: trees of references are bodies' subtrees (at most
// 1023 characters) or records made of them.
uint32_t ReferenceTerms::plain(const Expression& node) {
  // The memo goes by address, so a numbered node must stay alive and unchanged as long as this
  // object is used.
  const auto known = plain_of_node_.find(&node);
  if (known != plain_of_node_.end()) return known->second;
  std::vector<uint32_t> children;
  children.reserve(node.children.size());
  for (const ExpressionPtr& child : node.children) children.push_back(plain(*child));
  const uint32_t number = term(node.name, children);
  plain_of_node_.emplace(&node, number);
  return number;
}

uint32_t ReferenceTerms::substituted(const Expression& node, const ParameterList& params) {
  // The argument stands for the whole subtree, so the node's own children are not visited. It is
  // numbered by plain, which leaves parameter names inside it alone and makes a repeated argument
  // a single lookup.
  if (const Expression* argument = params.find_argument(node.name)) return plain(*argument);
  std::vector<uint32_t> children;
  children.reserve(node.children.size());
  for (const ExpressionPtr& child : node.children) children.push_back(substituted(*child, params));
  return term(node.name, children);
}
