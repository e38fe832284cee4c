// Vandor: the range query engine of the add-in.
//
// The host registers two callbacks before its first query. During
// KSTR_query_range the library calls them and the host answers each call,
// before it returns, through KSTR_setAddrResult or KSTR_setEvalResult.
#ifndef VANDOR_H
#define VANDOR_H

#include <stdint.h>

#include "kstr_export.h"
#include "kstr_platform_types.h"

// Address lookup: workbook, sheet and column name. The host answers with the
// A1 address of the column's cells, or does not answer when the name is no
// column. The strings belong to the library and live for the call only.
typedef void(KSTR_CALL* KstrGetAddressFunc)(BSTR workbook, BSTR sheet, BSTR name);

// Evaluation of one worksheet formula text; the host answers 1 for true.
typedef void(KSTR_CALL* KstrEvalStringFunc)(BSTR formula);

KSTR_API int32_t KSTR_CALL KSTR_Set_GetAddress_Func(KstrGetAddressFunc callback);
KSTR_API int32_t KSTR_CALL KSTR_Set_Eval_String_Func(KstrEvalStringFunc callback);
KSTR_API int32_t KSTR_CALL KSTR_setEvalResult(int32_t answer);
KSTR_API int32_t KSTR_CALL KSTR_setAddrResult(const char* address);

// Runs one query and writes the answer, a comma-separated list of A1 cells
// and spans, into result. The library is told no size: the caller supplies a
// buffer large enough for the whole answer.
KSTR_API int32_t KSTR_CALL KSTR_query_range(const char* query, char* result);

#endif  // VANDOR_H
