#include "formula_engine/engine_state.h"

FormulaRecordStore formula_record_list;
