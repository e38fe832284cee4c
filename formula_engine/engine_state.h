// The process-wide state of the formula engine, built when the library is
// loaded (in the order below) and destroyed, in reverse order, when it is
// unloaded.
#ifndef FORMULA_ENGINE_ENGINE_STATE_H
#define FORMULA_ENGINE_ENGINE_STATE_H

#include <string>

#include "formula_engine/records/formula_record_store.h"
#include "formula_engine/syntax/expression.h"
#include "formula_engine/syntax/lexer_input.h"
#include "formula_engine/table/formula_table.h"
#include "formula_engine/table/range_items.h"
#include "frame/limits.h"

// The copy of the formula body that the formula lexer reads.
extern LexerInput formula_input;

// The text of the most recent word of either lexer, shared by the formula
// grammar and the call grammar; a parse saves its last word here when it
// ends and before its error line. Never cleared: until a parse saves another
// word it holds the last word of whichever text was parsed last, and the
// parse error lines of both grammars name it.
extern std::string token_text;

// The root that the start rule of either grammar set. A parse that fails
// after the start rule was reduced clears it again.
extern ExpressionPtr parse_result;

// The copy of the call text that the call lexer reads.
extern LexerInput macro_input;

// The formula table: every registered formula, newest first; it owns them.
extern FormulaTable formula_list;

// The stem of the scope of the generated registration in progress (at most
// 255 characters and a NUL); overwritten by every generated registration.
extern char generated_scope_buffer[generated_stem_limit + 1];

// The range items, newest first; the list owns them.
extern RangeItemList range_item_list;

// The scope of the resolution in progress when it is longer than five
// characters (at most 251 and a NUL), cut before a final "_GEN_".
extern char resolve_scope_buffer[resolution_scope_limit + 1];

// The host's formula records, oldest first.
extern FormulaRecordStore formula_record_list;

#endif  // FORMULA_ENGINE_ENGINE_STATE_H
