/*
 * Defines the engine's shared objects in one translation unit, where definition order fixes their
 * construction order.
 */
#include "formula_engine/engine_state.h"

LexerInput formula_input;
std::string token_text;
ExpressionPtr parse_result;
LexerInput macro_input;
FormulaTable formula_list;
char generated_scope_buffer[generated_stem_limit + 1];
RangeItemList range_item_list;
char resolve_scope_buffer[resolution_scope_limit + 1];
FormulaRecordStore formula_record_list;
