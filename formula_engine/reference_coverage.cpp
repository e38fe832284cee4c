// ReferenceCoverage: the trie of stored references and the matching of a new
// reference against it.
#include "formula_engine/reference_coverage.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "formula_engine/name_compare.h"

namespace {

constexpr uint32_t no_node = UINT32_MAX;

std::string folded(std::string_view name) {
  std::string text(name);
  for (char& c : text) c = fold_name_char(c);
  return text;
}

// The name of a stored node as equals compares it: less one leading "#".
std::string_view stored_name(const Expression& node) {
  std::string_view name = node.name;
  if (!name.empty() && name.front() == '#') name.remove_prefix(1);
  return name;
}

// The nodes of a reference (trees hold no empty child slots) in preorder, each with the position just after
// its subtree.
struct PreorderNode {
  const Expression* node;
  std::size_t subtree_end;
};

void flatten(const Expression& node, std::vector<PreorderNode>& order) {
  const std::size_t at = order.size();
  order.push_back({&node, 0});
  for (const ExpressionPtr& child : node.children) flatten(*child, order);
  order[at].subtree_end = order.size();
}

void append_identity(const Expression& node, std::string& key) {
  const uint32_t sizes[2] = {static_cast<uint32_t>(node.name.size()), static_cast<uint32_t>(node.children.size())};
  key.append(reinterpret_cast<const char*>(sizes), sizeof sizes);
  for (char c : node.name) key.push_back(fold_name_char(c));
  for (const ExpressionPtr& child : node.children) append_identity(*child, key);
}

}  // namespace

std::string reference_identity_key(const Expression& reference) {
  std::string key;
  append_identity(reference, key);
  return key;
}

ReferenceCoverage::ReferenceCoverage() : complete_{false} {}

std::string ReferenceCoverage::edge_key(uint32_t parent, std::size_t children, const std::string& folded_name) {
  const uint64_t count = children;
  std::string key(sizeof parent + sizeof count, '\0');
  std::memcpy(key.data(), &parent, sizeof parent);
  std::memcpy(key.data() + sizeof parent, &count, sizeof count);
  key += folded_name;
  return key;
}

uint32_t ReferenceCoverage::child(uint32_t parent, std::size_t children, const std::string& folded_name) const {
  const auto edge = edges_.find(edge_key(parent, children, folded_name));
  return edge == edges_.end() ? no_node : edge->second;
}

void ReferenceCoverage::add(const Expression& stored) {
  std::vector<PreorderNode> order;
  flatten(stored, order);
  uint32_t at = 0;
  for (const PreorderNode& item : order) {
    std::string key = edge_key(at, item.node->children.size(), folded(stored_name(*item.node)));
    const auto [edge, added] = edges_.try_emplace(std::move(key), static_cast<uint32_t>(complete_.size()));
    if (added) complete_.push_back(false);
    at = edge->second;
  }
  complete_[at] = true;
}

bool ReferenceCoverage::covers(const Expression& reference) const {
  std::vector<PreorderNode> order;
  flatten(reference, order);
  std::vector<std::string> names;
  names.reserve(order.size());
  for (const PreorderNode& item : order) names.push_back(folded(item.node->name));

  // States: a trie node and the position in the preorder of the reference
  // that the stored nodes matched so far have reached.
  std::vector<std::pair<uint32_t, std::size_t>> pending{{0, 0}};
  while (!pending.empty()) {
    const auto [at, position] = pending.back();
    pending.pop_back();
    if (position == order.size()) {
      if (complete_[at]) return true;
      continue;
    }
    const PreorderNode& item = order[position];
    const uint32_t leaf = child(at, 0, names[position]);
    if (leaf != no_node) pending.emplace_back(leaf, item.subtree_end);
    const std::size_t children = item.node->children.size();
    if (children > 0) {
      const uint32_t inner = child(at, children, names[position]);
      if (inner != no_node) pending.emplace_back(inner, position + 1);
    }
  }
  return false;
}
