/*
 * Rewinds the lists by their counters; entry 0 is cleared because actions append to it.
 */
#include "range_query/query_model.h"

#include "range_query/query_state.h"

void reset_query_model() {
  cond_list[0].clear();
  ali_count = 0;
  ref_count = 0;
  cond_last = 0;
  rng_count = 0;
  select_template.clear();
  cur_sheet.clear();
  cur_book.clear();
}
