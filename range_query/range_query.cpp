/*
 * Runs the phases of one query in a fixed order, each feeding the next: text into the query model,
 * resolved names into a row count, conditions and rows into a table, matching rows into the
 * answer.
 */
#include "range_query/range_query.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "range_query/address_answer.h"
#include "range_query/condition_table.h"
#include "range_query/name_resolution.h"
#include "range_query/query_preparation.h"

int32_t run_range_query(const char* query, char* result) {
  // A null query counts as an empty one.
  const std::string working_copy = prepare_query_text(query ? query : "");
  parse_prepared_query(working_copy, result);

  const int64_t row_count = resolve_query_names().row_count();

  ConditionTable cond_table = expand_conditions(row_count);
  evaluate_cells(cond_table, row_count);
  std::string answer = write_address_answer(matching_rows(cond_table, row_count));
  clean_up_answer(answer);
  std::printf("\n\nMain result is %s\n", answer.c_str());

  // Copied once, whole, so that the buffer never holds an unterminated text.
  std::memcpy(result, answer.c_str(), answer.size() + 1);
  // The length leaves out the final NUL.
  return static_cast<int32_t>(answer.size());
}
