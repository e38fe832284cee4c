// The formula record exports of Tessary: the host stores copies of its
// formula records and fetches them again by scope and definition.
#include <cstdint>

#include "formula_engine/engine_state.h"
#include "formula_engine/exception.h"
#include "formula_engine/records/formula_record.h"
#include "formula_engine/records/formula_record_store.h"
#include "formula_engine/source_units.h"
#include "formula_engine/table/formula_table.h"
#include "frame/export_guard.h"
#include "platform/automation.h"
#include "tessary.h"
#include "tessary_formula_record.h"

namespace {

// Fills record from stored but keeps record's own scope and definition: the
// nine texts that record held are released, and record receives nine new
// ones that belong to the caller.
void fill_record(FormulaRecord& record, const FormulaRecord& stored) noexcept {
  BSTR scope = copy_text(record.scope);
  BSTR definition = copy_text(record.definition);
  assign_record(record, stored);
  SysFreeString(record.scope);
  SysFreeString(record.definition);
  record.scope = scope;
  record.definition = definition;
}

}  // namespace

// Stores a copy of the record, then registers its formula; the copy stays
// whatever the registration answers.
KSTR_API int32_t KSTR_CALL KSTR_LoadFormula(FormulaRecord* record) {
  return guard_export([&]() -> int32_t {
    if (record == nullptr) throw_exception(ERR_NULL_ARGUMENT, formula_records_unit, "", __LINE__);
    formula_record_list.append(*record);
    return KSTR_AddFormula(reinterpret_cast<const char*>(record->scope),
                           reinterpret_cast<const char*>(record->definition),
                           reinterpret_cast<const char*>(record->body));
  });
}

KSTR_API int32_t KSTR_CALL KSTR_RetreiveFormula(FormulaRecord* record) {
  return guard_export([&]() -> int32_t {
    if (record == nullptr) throw_exception(ERR_NULL_ARGUMENT, formula_records_unit, "", __LINE__);
    const FormulaRecord* stored = formula_record_list.find(*record);
    if (stored == nullptr) return 0;
    fill_record(*record, *stored);
    return 1;
  });
}

KSTR_API int32_t KSTR_CALL KSTR_IsFormulaExists(const char* scope) {
  return guard_export([&]() -> int32_t { return scope != nullptr && formula_record_list.contains_scope(scope); });
}

// Removes the scope's formulas from the formula table, then its records.
KSTR_API int32_t KSTR_CALL KSTR_RemoveFormulae(const char* scope) {
  return guard_export([&]() -> int32_t {
    if (scope == nullptr) throw_exception(ERR_NULL_ARGUMENT, formula_records_unit, "", __LINE__);
    remove_formulae(scope);
    remove_formula_records(scope);
    return 1;
  });
}
