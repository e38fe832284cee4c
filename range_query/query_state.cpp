// Defines the process-wide state of Vandor in the order it is constructed
// when the library is loaded (and destroyed, in reverse, when it is
// unloaded). The scan buffer belongs to the generated scanner
// (query_scanner.l), which releases it when the library is unloaded.
#include "range_query/query_state.h"

bool query_running = false;

KstrGetAddressFunc get_address_func = nullptr;
KstrEvalStringFunc eval_string_func = nullptr;
int32_t eval_result = 0;

std::string addr_result;
std::string cur_sheet;
std::string cur_book;
std::string select_template;

std::vector<FieldRef> ref_list(1);
std::vector<FieldRef> rng_list(1);
std::vector<std::string> cond_list(1);
std::vector<TableAlias> ali_list(1);
std::string source_text;

int32_t rng_count = 0;
int32_t ali_count = 0;
int32_t ref_count = 0;
int32_t cond_last = 0;
int32_t source_bang_pos = 0;
int32_t source_colon_pos = 0;

const char* query_input = "";
int32_t query_line_count = 0;
const char* query_token_text = "";
