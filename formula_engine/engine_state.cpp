#include "formula_engine/engine_state.h"

LexerInput formula_input;
std::string token_text;
ExpressionPtr parse_result;
LexerInput macro_input;
FormulaRecordStore formula_record_list;
