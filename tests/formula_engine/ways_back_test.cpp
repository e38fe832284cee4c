// WaysBack against a plain search on random graphs: whether a way exists,
// and for every node whether some way avoids it, answered by searching
// again with that node left out.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <vector>

#include "formula_engine/walks/ways_back.h"

namespace {

struct Graph {
  std::vector<int> nodes;  // a node is its own element; the value is its index
  std::vector<std::vector<int*>> successors;
  std::vector<bool> passable;

  int* at(std::size_t i) { return &nodes[i]; }
  std::size_t index(const int& node) const { return static_cast<std::size_t>(node); }
};

// Whether a way leads from `from` to `target` through passable nodes other
// than `left_out`.
bool plain_way(Graph& graph, std::size_t from, std::size_t target, std::size_t left_out) {
  if (from == target) return true;
  if (from == left_out || !graph.passable[from]) return false;
  std::vector<bool> seen(graph.nodes.size());
  std::vector<std::size_t> pending{from};
  seen[from] = true;
  while (!pending.empty()) {
    const std::size_t node = pending.back();
    pending.pop_back();
    for (const int* successor : graph.successors[node]) {
      const std::size_t next = graph.index(*successor);
      if (next == target) return true;
      if (next == left_out || !graph.passable[next] || seen[next]) continue;
      seen[next] = true;
      pending.push_back(next);
    }
  }
  return false;
}

Graph random_graph(std::mt19937& random) {
  Graph graph;
  const std::size_t size = 1 + random() % 9;
  const std::size_t density = 1 + random() % 4;
  for (std::size_t i = 0; i < size; ++i) graph.nodes.push_back(static_cast<int>(i));
  graph.successors.resize(size);
  for (std::size_t i = 0; i < size; ++i) {
    graph.passable.push_back(random() % 8 != 0);
    const std::size_t edges = random() % (density + 1);
    for (std::size_t e = 0; e < edges; ++e) graph.successors[i].push_back(graph.at(random() % size));
  }
  return graph;
}

TEST(WaysBack, AnswersAsThePlainSearch) {
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    Graph graph = random_graph(random);
    const std::size_t size = graph.nodes.size();
    const std::size_t from = random() % size;
    const std::size_t target = random() % size;
    const WaysBack<int> ways(
        graph.at(from), graph.at(target), [&graph](int& node) { return graph.successors[graph.index(node)]; },
        [&graph](int& node) { return static_cast<bool>(graph.passable[graph.index(node)]); });
    const std::size_t none = size;
    ASSERT_EQ(ways.avoids(nullptr), plain_way(graph, from, target, none)) << "round " << round;
    for (std::size_t node = 0; node < size; ++node) {
      if (node == target) continue;
      ASSERT_EQ(ways.avoids(graph.at(node)), plain_way(graph, from, target, node))
          << "round " << round << " from " << from << " target " << target << " node " << node;
    }
  }
}

}  // namespace
