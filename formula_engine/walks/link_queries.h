// The link and DDE queries over the body trees of registered formulas.
//
// The reference operators of the formula grammar are operator nodes of two
// operands whose first operand is a single name: "|" (server|topic!item, a
// DDE link), "!" (name!expression, into the sheet or book that the name
// names) and "[]" ([book]expression, into that workbook).
#ifndef FORMULA_ENGINE_WALKS_LINK_QUERIES_H
#define FORMULA_ENGINE_WALKS_LINK_QUERIES_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "formula_engine/syntax/expression.h"
#include "formula_engine/table/formula.h"
#include "formula_engine/walks/entry_list.h"

// 1 when the body of find_formula(scope, name) has the form of a DDE link
// (has_dde_link), 0 when not, when no such formula is registered or when it
// has no body. Throws Exception ERR_NULL_ARGUMENT for a null scope or name.
int32_t is_dde_format(const char* scope, const char* name);

// True exactly when somewhere below a "|" node there is a "!" node or a node
// with an empty name. inside is true below a "|": a null node or one with an
// empty name answers it.
bool has_dde_link(const Expression* node, bool inside);

// The workbooks that the references in the bodies of the scope's formulas
// name (scope compared case-insensitively, as given), each followed by ";",
// in the order of discovery: formula_list from the front, each body depth
// first, a node before its arguments. Built in result_string; answers a
// copy. Throws Exception ERR_NULL_ARGUMENT for a null scope.
std::string get_link_files(const char* scope);

// get_link_files into result_string, stopping as soon as the list is full
// (EntryList): false when it stopped so.
bool fill_link_files(const char* scope, std::size_t stop_length);

// Adds to list, unless it contains them, the names below node that a link
// names: the first operand of every "[]", and of every "!" that is not the
// direct operand of a "|" or of a "[]" (in_link true). A this-book word stands
// for the scope of formula as stored; in a formula of the empty scope it
// adds nothing. Stops when the list is full.
void collect_link_files(const Formula& formula, const Expression* node, EntryList& list, bool in_link);

#endif  // FORMULA_ENGINE_WALKS_LINK_QUERIES_H
