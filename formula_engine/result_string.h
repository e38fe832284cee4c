// The formula engine's shared result text and the this-book words.
//
// result_string is the accumulator of every operation that builds a text
// result (resolution, evaluation order, dependency listing, link list): each
// empties it, builds its text there and answers a copy, which the export
// copies into the caller's buffer. One text for the whole process: the
// engine serves one request at a time.
#ifndef FORMULA_ENGINE_RESULT_STRING_H
#define FORMULA_ENGINE_RESULT_STRING_H

#include <string>
#include <string_view>

extern std::string result_string;

// True when name is one of the words that stand for the calling workbook,
// "this", "thisbook" or "thisworkbook", ignoring A-Z letter case (the whole
// name must be the word).
bool is_this_book(std::string_view name);

#endif  // FORMULA_ENGINE_RESULT_STRING_H
