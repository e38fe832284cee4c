// The second phase of a query: every name of the conditions and every select
// item is looked up through the host's address callback, and the query's
// rows are taken from the select items.
#ifndef RANGE_QUERY_NAME_RESOLUTION_H
#define RANGE_QUERY_NAME_RESOLUTION_H

#include <cstdint>
#include <string>

#include "range_query/query_model.h"

// The rows of a query: those of the last resolved select item (0 to 0 when
// none is resolved).
struct RowSpan {
  int32_t first_row = 0;
  int32_t last_row = 0;

  // The number of data rows; a span whose last row lies before its first
  // holds none.
  int64_t row_count() const {
    const int64_t count = int64_t{last_row} - first_row + 1;
    return count < 0 ? 0 : count;
  }
};

// Prints the condition entries, brings the lists to their counts + 1,
// resolves ref_list and then rng_list, and answers the row span. An address
// answer without "!" throws std::out_of_range; a lookup that finds the
// address callback cleared throws std::runtime_error.
RowSpan resolve_query_names();

// Reads the host's address answer into the field's prefix and rows:
// Sheet1!$B$2:$B$100 gives the prefix Sheet1!B and the rows 2 and 100.
void read_address_answer(const std::string& answer, FieldRef& field);

#endif  // RANGE_QUERY_NAME_RESOLUTION_H
