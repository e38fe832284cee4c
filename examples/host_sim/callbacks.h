// The host's side of the query protocol: the address lookup and the formula
// evaluation that Vandor calls back during KSTR_query_range. Both answer
// over the simulated sheet through Vandor's answer setters and print what
// they were asked and what they answered.
#ifndef EXAMPLES_HOST_SIM_CALLBACKS_H
#define EXAMPLES_HOST_SIM_CALLBACKS_H

#include "examples/host_sim/sheet.h"
#include "tests/support/dynamic_library.h"
#include "vandor.h"

namespace host_sim {

// Makes the callbacks answer over this sheet through the setters of this
// library. Both must outlive every query.
void serve_queries(const Sheet& sheet, const DynamicLibrary& vandor);

KstrGetAddressFunc address_callback();
KstrEvalStringFunc eval_callback();

}  // namespace host_sim

#endif  // EXAMPLES_HOST_SIM_CALLBACKS_H
