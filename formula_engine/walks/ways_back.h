// The nodes that every way from one node to a target passes through, in a
// graph whose edges are read as the search goes: the order walk asks it
// which formulas of the list cut a waiting formula off from the formula it
// waits for.
#ifndef FORMULA_ENGINE_WALKS_WAYS_BACK_H
#define FORMULA_ENGINE_WALKS_WAYS_BACK_H

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The ways from `from` to `target` whose nodes before the target all pass
// `passable`, each node's successors being `next(node)`: whether there is
// one, and which nodes all of them pass through. Found in time linear in the
// nodes and edges that `from` reaches: first one way is found; then its
// nodes are taken in order, and a node is passed by every way exactly when
// nothing reached from the way before it, without entering the way, comes
// back to the way behind it.
template <typename Node>
class WaysBack {
 public:
  template <typename Next, typename Passable>
  WaysBack(Node* from, const Node* target, Next next, Passable passable) {
    if (from == target) {
      exists_ = true;
      return;
    }
    if (!passable(*from)) return;
    const std::vector<Node*> way = find_way(from, target, next, passable);
    exists_ = !way.empty();
    if (exists_) find_passed(way, target, next, passable);
  }

  // Whether some way does not pass through node.
  bool avoids(const Node* node) const { return exists_ && !passed_.contains(node); }

 private:
  // The nodes of one way from `from` up to the target's predecessor, or none.
  template <typename Next, typename Passable>
  static std::vector<Node*> find_way(Node* from, const Node* target, Next& next, Passable& passable) {
    std::unordered_map<const Node*, Node*> reached_from{{from, nullptr}};
    std::vector<Node*> pending{from};
    while (!pending.empty()) {
      Node* node = pending.back();
      pending.pop_back();
      for (Node* successor : next(*node)) {
        if (successor == target) return way_to(node, reached_from);
        if (passable(*successor) && reached_from.try_emplace(successor, node).second) pending.push_back(successor);
      }
    }
    return {};
  }

  static std::vector<Node*> way_to(Node* last, const std::unordered_map<const Node*, Node*>& reached_from) {
    std::vector<Node*> way;
    for (Node* node = last; node != nullptr; node = reached_from.at(node)) way.push_back(node);
    std::reverse(way.begin(), way.end());
    return way;
  }

  // `furthest` is the furthest position on the way, the target's being
  // way.size(), that the way before the node at `at` leads to.
  template <typename Next, typename Passable>
  void find_passed(const std::vector<Node*>& way, const Node* target, Next& next, Passable& passable) {
    std::unordered_map<const Node*, std::size_t> position{{target, way.size()}};
    for (std::size_t at = 0; at < way.size(); ++at) position.emplace(way[at], at);
    std::unordered_set<const Node*> explored;
    std::size_t furthest = 0;
    for (std::size_t at = 0; at < way.size(); ++at) {
      if (furthest == at) passed_.insert(way[at]);
      std::vector<Node*> pending{way[at]};
      while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        for (Node* successor : next(*node)) {
          if (const auto on_way = position.find(successor); on_way != position.end()) {
            furthest = std::max(furthest, on_way->second);
          } else if (passable(*successor) && explored.insert(successor).second) {
            pending.push_back(successor);
          }
        }
      }
    }
  }

  bool exists_ = false;
  std::unordered_set<const Node*> passed_;
};

#endif  // FORMULA_ENGINE_WALKS_WAYS_BACK_H
