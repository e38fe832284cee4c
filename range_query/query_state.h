// The process-wide state of Vandor. Every item exists once per process and
// lives from the loading of the library to its unloading; nothing guards it,
// since the host calls the library from one thread at a time.
//
// query_state.cpp defines all of it, in the order it is constructed.
#ifndef RANGE_QUERY_QUERY_STATE_H
#define RANGE_QUERY_QUERY_STATE_H

#include <cstdint>
#include <string>
#include <vector>

#include "include/vandor.h"
#include "range_query/query_model.h"

// Whether a query runs: the host may call back into the library from its
// callbacks, and a query started there is refused.
extern bool query_running;

// The host's callbacks and its last answers.
extern KstrGetAddressFunc get_address_func;
extern KstrEvalStringFunc eval_string_func;
extern int32_t eval_result;
extern std::string addr_result;

// Workbook and sheet of the current address lookup.
extern std::string cur_sheet;
extern std::string cur_book;

// The query model (see query_model.h).
extern std::string select_template;
extern std::vector<FieldRef> ref_list;
extern std::vector<FieldRef> rng_list;
extern std::vector<std::string> cond_list;
extern std::vector<TableAlias> ali_list;
extern std::string source_text;
extern int32_t rng_count;
extern int32_t ali_count;
extern int32_t ref_count;
extern int32_t cond_last;
extern int32_t source_bang_pos;
extern int32_t source_colon_pos;

// The scanner's input and output: the read cursor into the prepared query
// text, the number of newlines scanned since the library was loaded, and the
// text of the token returned last (valid until the next token is read, empty
// after the end of input).
extern const char* query_input;
extern int32_t query_line_count;
extern const char* query_token_text;

#endif  // RANGE_QUERY_QUERY_STATE_H
