// The condition table of one query: every condition entry expanded into one
// worksheet formula text per data row, the host's truth value of each, and
// the rows in which the where clause holds.
#ifndef RANGE_QUERY_CONDITION_TABLE_H
#define RANGE_QUERY_CONDITION_TABLE_H

#include <cstdint>
#include <string>
#include <vector>

// One condition entry over the data rows. The text of its cell in row r is
// made on demand from the pieces: each piece's text, followed, for a
// resolved column, by the column's row number first_row + r.
struct ConditionEntry {
  struct Piece {
    std::string text;
    bool numbered = false;
    int32_t first_row = 0;
  };
  std::vector<Piece> pieces;
  char connective = 0;           // "|", "&", "(" or ")" for an operator entry
  std::vector<uint8_t> is_true;  // per row: the host answered 1

  bool is_operator() const { return connective != 0; }
  void append_cell_text(int64_t row, std::string& out) const;
};

using ConditionTable = std::vector<ConditionEntry>;

// Expands cond_list[0] to cond_list[cond_last] over `row_count` rows, each
// "~" taking the next name of ref_list, and prints every cell.
ConditionTable expand_conditions(int64_t row_count);

// Has the host evaluate every cell of every entry that is no operator;
// throws std::runtime_error when a cell finds the evaluation callback
// cleared.
void evaluate_cells(ConditionTable& cond_table, int64_t row_count);

// Per data row: whether the entries, combined with the clause's and, or and
// parentheses, hold.
std::vector<uint8_t> matching_rows(const ConditionTable& cond_table, int64_t row_count);

#endif  // RANGE_QUERY_CONDITION_TABLE_H
