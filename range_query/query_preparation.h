// The first phase of a query: the query text is rewritten so that the
// grammar can tell its parentheses apart, then parsed into the query model.
#ifndef RANGE_QUERY_QUERY_PREPARATION_H
#define RANGE_QUERY_QUERY_PREPARATION_H

#include <string>

// The rewritten working copy of a query text: after "where", parentheses
// within the operands of a comparison become braces, a "#" goes before every
// name directly followed by "{", and everywhere "!=" becomes "<>".
std::string prepare_query_text(std::string text);

// Prints the working copy, makes `result` the empty text, resets the query
// model and parses the working copy into it. A syntax error is reported by
// the parser and does not stop the query. The working copy must stay alive
// and unchanged until the query ends.
void parse_prepared_query(const std::string& working_copy, char* result);

#endif  // RANGE_QUERY_QUERY_PREPARATION_H
