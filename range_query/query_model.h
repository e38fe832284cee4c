// The query model: what the grammar's actions record of one query, completed
// by name resolution and read by the evaluation.
//
// In select_template and across the condition entries every "~" stands, in
// order, for the next element of rng_list or of ref_list.
#ifndef RANGE_QUERY_QUERY_MODEL_H
#define RANGE_QUERY_QUERY_MODEL_H

#include <cstdint>
#include <string>

// A name of the query: a select item (rng_list) or a name used in a
// condition (ref_list).
struct FieldRef {
  std::string name;    // as written; resolution cuts a leading alias off
  std::string prefix;  // sheet part, "!" and column letters; empty: no column
  std::string alias;   // the alias written before a dot in front of the name
  int32_t first_row = 0;
  int32_t last_row = 0;
};

// A table of the from list.
struct TableAlias {
  std::string book;   // the workbook named by the source, or empty
  std::string sheet;  // the sheet, "[" book "]" sheet, or a whole range text
  std::string alias;  // the alias that follows the source, when one does
};

// Empties what a new query starts from: the counters, the first condition
// entry, select_template, cur_book and cur_sheet. The lists keep their
// elements; the grammar's actions overwrite and grow them.
void reset_query_model();

#endif  // RANGE_QUERY_QUERY_MODEL_H
