// The query scanner: turns the prepared text of one query, read through
// query_input, into the tokens of the query language, one per call of
// query_lex. Characters that belong to no token are echoed to standard
// output and dropped.
#ifndef RANGE_QUERY_QUERY_SCANNER_H
#define RANGE_QUERY_QUERY_SCANNER_H

#include <cstdint>
#include <stdexcept>

// The next token's code (those of query_grammar.h); 0 at the end of input.
int query_lex();

// Discards whatever an earlier scan left, and makes the scan buffer hold
// the whole text at query_input, so that the next token is read from its
// start and the text is read in one piece, whatever its tokens' lengths.
void query_scan_input();

// Delivers at most `maximum` bytes of the text at query_input into
// `destination` and advances query_input past them; never a NUL byte.
int32_t query_read_input(char* destination, int32_t maximum);

// Asked at every end of input whether another input follows: never.
extern "C" int query_wrap();

// A failure of the scanner's own buffer (allocation, growth, internal
// error). It ends the query, never the host's process.
class ScannerFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the message and a newline to standard error and throws
// ScannerFailure; the scanner is left able to start the next query.
[[noreturn]] void query_fatal_error(const char* message);

#endif  // RANGE_QUERY_QUERY_SCANNER_H
