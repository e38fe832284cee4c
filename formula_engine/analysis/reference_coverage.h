// ReferenceCoverage: answers, for the references stored in one dependency
// list, whether a new reference is covered by one of them in the sense of
// Expression::equals called on the stored reference with the new one as its
// argument: names equal ignoring A-Z case, the stored name less one leading
// "#" (at every level); a stored node without children covers whatever
// children the new node has; otherwise both have the same number of
// children and they match pair by pair.
//
// The stored references form a trie of their nodes in preorder, each node a
// token (name less one "#", folded; number of children). A new reference is
// matched against the trie by following, at each of its nodes, the token of
// a stored node without children (which skips the new node's subtree) and
// the token of a stored node with the same number of children (which goes on
// into its children). Every trie node is reached at most once per question,
// so a question costs at most the size of the new reference times the
// number of stored references that share its preorder, not the number of
// stored references. That bound stays: references that differ only in g
// versus g(x) at m argument places are sets of places, and a stored one
// covers a new one when its set lies within the new one's, which is the
// subset question, for which no method much faster than trying the stored
// sets is known once m grows with the logarithm of their number.
//
// Names are numbered once, so an edge is a key of three numbers, and stored
// references join the trie only when a question comes after them (a list
// that is asked nothing more costs nothing to index); while there are a few
// of them, a question compares them one by one.
#ifndef FORMULA_ENGINE_ANALYSIS_REFERENCE_COVERAGE_H
#define FORMULA_ENGINE_ANALYSIS_REFERENCE_COVERAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formula_engine/syntax/expression.h"

class ReferenceCoverage {
 public:
  ReferenceCoverage();

  // Adds a stored reference, which must live as long as this object.
  void add(const Expression& stored);

  // No reference is stored.
  bool empty() const { return pending_.empty() && complete_.empty(); }

  // True when some stored reference R answers R.equals(&reference).
  bool covers(const Expression& reference);

 private:
  // Trie nodes are numbered; node 0 is the root. An edge is keyed by its
  // parent, the child count of the token and the number of the folded name.
  struct Edge {
    uint32_t parent;
    uint32_t name;
    uint64_t children;
    bool operator==(const Edge&) const = default;
  };
  struct EdgeHash {
    std::size_t operator()(const Edge& edge) const;
  };
  void index(const Expression& stored);
  uint32_t child(uint32_t parent, std::size_t children, uint32_t name) const;
  // The number of a folded name, or none when no stored node has that name.
  uint32_t name_number(std::string_view name, bool stored);

  std::unordered_map<std::string, uint32_t> names_;
  std::string folded_;
  std::unordered_map<Edge, uint32_t, EdgeHash> edges_;
  std::vector<bool> complete_;              // a stored reference ends at this trie node; empty until one is indexed
  std::vector<const Expression*> pending_;  // stored, not yet in the trie
};

// The identity of a reference: two references have equal keys exactly when
// they are identical, that is their names are equal ignoring A-Z case and
// their children are identical pair by pair ("#" counts like any other byte).
std::string reference_identity_key(const Expression& reference);

#endif  // FORMULA_ENGINE_ANALYSIS_REFERENCE_COVERAGE_H
