#include "formula_engine/engine_state.h"

LexerInput formula_input;
std::string token_text;
ExpressionPtr parse_result;
LexerInput macro_input;
FormulaTable formula_list;
char generated_scope_buffer[256];
RangeItemList range_item_list;
char resolve_scope_buffer[252];
FormulaRecordStore formula_record_list;
