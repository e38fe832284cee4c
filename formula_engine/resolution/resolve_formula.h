// Resolution of a call of a user formula into a plain worksheet formula: the
// bodies of the registered formulas that the call reaches are inlined with
// the call's arguments in place of their parameters, names that match a
// range item become cell addresses, and the this-book words become the scope.
//
//   resolve_formula("Book1", "Margin(A1)", "7", range_item_list)  ->  "A1*2+B7"
//
// The text is built in result_string (result_string.h); every operation
// answers a copy of it.
#ifndef FORMULA_ENGINE_RESOLUTION_RESOLVE_FORMULA_H
#define FORMULA_ENGINE_RESOLUTION_RESOLVE_FORMULA_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formula_engine/table/range_items.h"
#include "frame/limits.h"

// Bounds of one resolution. The longest answer, 1023 characters, prints a
// tree of at most 2047 nodes and 1024 levels: every node above a leaf writes
// at least one character of its own (its operator, its brackets or its
// parentheses), and one character per two arguments at least (an operator's
// name between its two operands, a "," between arguments). The bounds leave
// ample room above that, so that no resolution whose answer fits is cut, and
// end a resolution that grows without bound (bodies that double the tree at
// every level) before it exhausts memory or time. The bounds themselves
// stand in frame/limits.h:
//
// max_inlined_bodies: bodies inlined by one resolution.
// max_resolution_nodes: nodes of the tree under resolution at any time, 16
//   times the largest tree of an answer.
// max_resolution_depth: levels of the tree under resolution, 4 times the
//   deepest tree of an answer. Every walk of the resolver keeps its own
//   stack, but the deep copy of an argument into an inlined body recurses
//   once per level: at this depth it stays well inside a thread stack of
//   1 MB.
// max_nodes_walked: nodes walked by all passes together (each pass walks the
//   whole tree). Each inlining leaves at least one character of the answer,
//   unless the body is a mere parameter or call, so an answer that fits
//   takes some thousand passes over a tree of at most 2047 nodes: this is
//   twice that.

// Why a resolution was given up. It is thrown, and KSTR_ResolveFormula
// answers -1 with the caller's buffer untouched.
enum class ResolutionFailure {
  call_does_not_parse,    // the call text is no call (the parser printed why)
  self_reaching_formula,  // a formula was to be inlined within its own body
  too_many_inlinings,     // more than max_inlined_bodies
  tree_too_large,         // more than max_resolution_nodes
  tree_too_deep,          // more than max_resolution_depth
  too_much_work,          // more than max_nodes_walked
};
struct ResolutionRefused {
  ResolutionFailure failure;
};

// Resolves call for the caller's scope at position (a row number or column
// letters) with the range items of items; answers the text. A scope longer
// than five characters that ends in "_GEN_" (any letter case) is a generated
// caller: the scope is then its stem, and a call of a generated formula is
// inlined. An ordinary caller's call of a generated formula answers the call
// text unchanged.
// Throws Exception 5001 for a null scope, call or position or an empty items,
// 5002 for a scope over 251 characters, ResolutionRefused when the call does
// not parse or a bound is reached.
std::string resolve_formula(const char* scope, const char* call, const char* position, const RangeItemList& items);

// Parses call, inlines the bodies that it reaches, replaces its range
// references and prints it into result_string; answers a copy.
std::string expand_and_print(std::string_view scope, const char* call, std::string_view position,
                             const RangeItemList& items);

#endif  // FORMULA_ENGINE_RESOLUTION_RESOLVE_FORMULA_H
