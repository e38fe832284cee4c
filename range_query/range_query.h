// One range query, from its text to the address answer.
#ifndef RANGE_QUERY_RANGE_QUERY_H
#define RANGE_QUERY_RANGE_QUERY_H

#include <cstdint>

// Prepares and parses the query, resolves its names through the host's
// address callback, has the host evaluate every condition in every data row,
// writes the answer into `result` and returns its length. Both callbacks
// must be registered when it starts. Throws on a failure (an address answer
// without "!", a callback that the host cleared before its turn came, a
// failed allocation, a scanner failure); `result` then holds the empty text
// when the failure came after the preparation, and is untouched before it.
int32_t run_range_query(const char* query, char* result);

#endif  // RANGE_QUERY_RANGE_QUERY_H
