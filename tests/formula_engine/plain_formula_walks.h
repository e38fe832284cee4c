// The walks of the formula engine as plain algorithms: each formula is
// walked again every time a body refers to it, recursion follows the
// references, and membership scans the list. They read the real formula
// table (find_formula, formula_list) and set and clear the same marks, so
// the differential tests compare their answers and the marks they leave with
// those of the engine's walks. Only for small tables: their time can grow
// exponentially and their depth with the length of a chain.
#ifndef TESTS_FORMULA_ENGINE_PLAIN_FORMULA_WALKS_H
#define TESTS_FORMULA_ENGINE_PLAIN_FORMULA_WALKS_H

#include <cstdint>
#include <string>
#include <string_view>

namespace plain {

bool list_contains_entry(std::string_view list, std::string_view entry);

// KSTR_CheckCyclic
int32_t check_cyclic(const char* scope, const char* name);

// The text of KSTR_GetDependencyOrder.
std::string get_dependency_order(const char* scope);

// KSTR_IsDdeFormat
int32_t is_dde_format(const char* scope, const char* name);

// The text of KSTR_GetLinkFiles.
std::string get_link_files(const char* scope);

}  // namespace plain

#endif  // TESTS_FORMULA_ENGINE_PLAIN_FORMULA_WALKS_H
