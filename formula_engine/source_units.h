// The unit names that the texts of Exception carry: fixed names, not paths
// of this tree. Every throw_exception of the formula engine passes one of
// these constants as the file.
#ifndef FORMULA_ENGINE_SOURCE_UNITS_H
#define FORMULA_ENGINE_SOURCE_UNITS_H

// Trees, formulas with their parameter lists, range items and the table.
inline constexpr char df_constructors_unit[] = "df_analysis/df_constructors.cpp";

// Resolution of calls into worksheet formulas.
inline constexpr char df_resolve_unit[] = "df_analysis/df_resolve.cpp";

// The walks from formula to formula: cycle check, evaluation order,
// dependency analysis, link and DDE queries.
inline constexpr char df_analysis_unit[] = "df_analysis/df_analysis.cpp";

// The exports of the host's formula records.
inline constexpr char formula_records_unit[] = "formula_engine/formula_record_exports.cpp";

#endif  // FORMULA_ENGINE_SOURCE_UNITS_H
