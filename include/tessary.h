// Tessary: the formula engine and the host services of the add-in.
//
// Every export uses KSTR_CALL and returns a signed 32-bit integer. Texts are
// NUL-terminated narrow (ANSI) strings. An export that returns a text writes
// it into a caller-supplied buffer of TESSARY_BUFFER_SIZE bytes and returns
// its length; -1 means that the export's handler caught a failure, and -2
// that a text result was too long to be copied. KSTR_SplitString has codes
// of its own (below).
#ifndef TESSARY_H
#define TESSARY_H

#include <stdint.h>

#include "kstr_export.h"
#include "kstr_platform_types.h"

#define TESSARY_BUFFER_SIZE 1024

// The host's formula record (tessary_formula_record.h has its layout).
struct FormulaRecord;

// Formula registration and range items
KSTR_API int32_t KSTR_CALL KSTR_AddFormula(const char* scope, const char* definition, const char* body);
KSTR_API int32_t KSTR_CALL KSTR_DeleteFormula(const char* scope, const char* name);
KSTR_API int32_t KSTR_CALL KSTR_AddRangeItem(const char* pattern, const char* fixed, const char* first,
                                             const char* last);
KSTR_API int32_t KSTR_CALL KSTR_FreeRangeList(void);
KSTR_API int32_t KSTR_CALL KSTR_DeleteRangeItems(void);

// Cycle check, evaluation order and dependency analysis
KSTR_API int32_t KSTR_CALL KSTR_CheckCyclic(const char* scope, const char* name);
KSTR_API int32_t KSTR_CALL KSTR_GetDependencyOrder(const char* scope, char* buffer);
KSTR_API int32_t KSTR_CALL KSTR_DoDependencyAnalysis(void);
KSTR_API int32_t KSTR_CALL KSTR_GetDependencies(const char* scope, const char* call, char* buffer);

// Resolution of a call into a worksheet formula
KSTR_API int32_t KSTR_CALL KSTR_ResolveFormula(const char* scope, const char* call, const char* position, char* buffer);

// Link and DDE queries
KSTR_API int32_t KSTR_CALL KSTR_IsDdeFormat(const char* scope, const char* name);
KSTR_API int32_t KSTR_CALL KSTR_GetLinkFiles(const char* scope, char* buffer);

// Formula record store
KSTR_API int32_t KSTR_CALL KSTR_LoadFormula(struct FormulaRecord* record);
KSTR_API int32_t KSTR_CALL KSTR_RetreiveFormula(struct FormulaRecord* record);
KSTR_API int32_t KSTR_CALL KSTR_IsFormulaExists(const char* scope);
KSTR_API int32_t KSTR_CALL KSTR_RemoveFormulae(const char* scope);

// Range registry and enumeration
KSTR_API int32_t KSTR_CALL KSTR_add_range(const char* workbook, const char* sheet, const char* range, int32_t kind);
KSTR_API int32_t KSTR_CALL KSTR_delete_range(const char* workbook, const char* sheet, const char* range);
KSTR_API int32_t KSTR_CALL KSTR_delete_ranges_in_workbook(const char* workbook);
KSTR_API int32_t KSTR_CALL KSTR_change_sheet_name(const char* workbook, const char* old_sheet, const char* new_sheet);
KSTR_API int32_t KSTR_CALL KSTR_delete_sheet(const char* workbook, const char* sheet);
KSTR_API int32_t KSTR_CALL KSTR_GetRange(const char* workbook, int32_t kind_flag, int32_t sheet_flag, char* buffer);
KSTR_API int32_t KSTR_CALL KSTR_GetRangeinSheet(const char* workbook, const char* sheet, int32_t kind_flag,
                                                int32_t sheet_flag, char* buffer);

// Context table, attributes and message queue
KSTR_API int32_t KSTR_CALL KSTR_SetContext(const char* key, const char* value);
KSTR_API int32_t KSTR_CALL KSTR_GetContext(const char* key, char* buffer);
KSTR_API int32_t KSTR_CALL KSTR_PutAttr(const char* key, const char* value);
KSTR_API int32_t KSTR_CALL KSTR_GetAttr(const char* key, char* buffer);
KSTR_API int32_t KSTR_CALL KSTR_DelAttr(const char* key);
KSTR_API int32_t KSTR_CALL KSTR_SetQueue(const char* value, const char* key);
KSTR_API int32_t KSTR_CALL KSTR_GetFromQueue(char* buffer);

// DDE client
KSTR_API int32_t KSTR_CALL KSTR_DllDdeStart(const char* service, const char* topic);
KSTR_API int32_t KSTR_CALL KSTR_DllDdePoke(const char* item, const char* data);
KSTR_API int32_t KSTR_CALL KSTR_DllDdeEnd(void);

// Help index
KSTR_API int32_t KSTR_CALL KSTR_buffer_help_list(const char* path);
KSTR_API int32_t KSTR_CALL KSTR_GetHtml(const char* path, int32_t id, char* buffer);

// String splitters
KSTR_API int32_t KSTR_CALL KSTR_split_string(char* text, const char* separators, char* buffer);
// KSTR_SplitString returns the number of elements, or: -1 the text or the
// array pointer is null, or the caller's array is not a one-dimensional
// array of automation strings; -2 creating the array failed; -3 redimensioning it failed; -4
// reading an element failed; -5 allocating an automation string failed; -6
// storing an element failed. After -2 the caller's pointer stays null;
// after -4, -5 or -6 the array has its new bound, the elements stored so far
// and its previous contents in the rest. The array stays the caller's.
KSTR_API int32_t KSTR_CALL KSTR_SplitString(const char* text, const char* separators, SAFEARRAY** array);

#endif  // TESSARY_H
