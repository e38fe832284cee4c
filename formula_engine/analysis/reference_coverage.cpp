// ReferenceCoverage: the trie of stored references and the matching of a new
// reference against it.
#include "formula_engine/analysis/reference_coverage.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "formula_engine/syntax/span_reference.h"
#include "frame/name_compare.h"

namespace {

constexpr uint32_t no_node = UINT32_MAX;

// The name of a stored node as equals compares it: less one leading "#".
std::string_view stored_name(const Expression& node) { return without_span_mark(node.name); }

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

ReferenceCoverage::ReferenceCoverage() = default;

std::size_t ReferenceCoverage::EdgeHash::operator()(const Edge& edge) const {
  uint64_t key = (static_cast<uint64_t>(edge.parent) << 32 | edge.name) * 0x9E3779B97F4A7C15ull;
  key ^= edge.children + 0x632BE59BD9B4E019ull + (key << 6) + (key >> 2);
  return static_cast<std::size_t>(key ^ (key >> 29));
}

uint32_t ReferenceCoverage::name_number(std::string_view name, bool stored) {
  folded_.assign(name);
  for (char& c : folded_) c = fold_name_char(c);
  if (stored) return names_.try_emplace(folded_, static_cast<uint32_t>(names_.size())).first->second;
  const auto known = names_.find(folded_);
  return known == names_.end() ? no_node : known->second;
}

uint32_t ReferenceCoverage::child(uint32_t parent, std::size_t children, uint32_t name) const {
  if (name == no_node) return no_node;
  const auto edge = edges_.find({parent, name, children});
  return edge == edges_.end() ? no_node : edge->second;
}

void ReferenceCoverage::add(const Expression& stored) { pending_.push_back(&stored); }

void ReferenceCoverage::index(const Expression& stored) {
  std::vector<PreorderNode> order;
  flatten(stored, order);
  if (complete_.empty()) complete_.push_back(false);  // the root
  uint32_t at = 0;
  for (const PreorderNode& item : order) {
    const Edge key{at, name_number(stored_name(*item.node), true), item.node->children.size()};
    const auto [edge, added] = edges_.try_emplace(key, static_cast<uint32_t>(complete_.size()));
    if (added) complete_.push_back(false);
    at = edge->second;
  }
  complete_[at] = true;
}

bool ReferenceCoverage::covers(const Expression& reference) {
  // A few stored references are compared one by one: an index would cost more.
  constexpr std::size_t compared_alone = 8;
  if (complete_.empty() && pending_.size() <= compared_alone) {
    for (const Expression* stored : pending_) {
      if (stored->equals(&reference)) return true;
    }
    return false;
  }
  for (const Expression* stored : pending_) index(*stored);
  pending_.clear();
  std::vector<PreorderNode> order;
  flatten(reference, order);
  std::vector<uint32_t> names;
  names.reserve(order.size());
  for (const PreorderNode& item : order) names.push_back(name_number(item.node->name, false));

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
    const std::size_t children = item.node->children.size();
    if (children > 0) {
      const uint32_t inner = child(at, children, names[position]);
      if (inner != no_node) pending.emplace_back(inner, position + 1);
    }
    // Tried first: a stored node without children skips the whole subtree.
    const uint32_t leaf = child(at, 0, names[position]);
    if (leaf != no_node) pending.emplace_back(leaf, item.subtree_end);
  }
  return false;
}
