// The answer of a query: the select list with, for every resolved select
// item, the addresses of its cells in the matching rows, as runs such as
// Sheet1!B3:B5 separated by ",".
#ifndef RANGE_QUERY_ADDRESS_ANSWER_H
#define RANGE_QUERY_ADDRESS_ANSWER_H

#include <cstdint>
#include <string>
#include <vector>

// Writes select_template with each "~" replaced by the next select item:
// its runs over the data rows when it is a column, its name otherwise.
std::string write_address_answer(const std::vector<uint8_t>& matches);

// Every "," directly followed by another "," becomes a blank; then one final
// ":" or "," is removed.
void clean_up_answer(std::string& answer);

#endif  // RANGE_QUERY_ADDRESS_ANSWER_H
