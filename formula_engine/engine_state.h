// The process-wide state of the formula engine, built when the library is
// loaded (in the order below) and destroyed, in reverse order, when it is
// unloaded.
#ifndef FORMULA_ENGINE_ENGINE_STATE_H
#define FORMULA_ENGINE_ENGINE_STATE_H

#include "formula_engine/formula_record_store.h"

// The host's formula records, oldest first.
extern FormulaRecordStore formula_record_list;

#endif  // FORMULA_ENGINE_ENGINE_STATE_H
