// The host's side of the query protocol: the address lookup and the formula
// evaluation that Vandor calls back during KSTR_query_range. Both answer
// over the simulated sheet through Vandor's answer setters and print what
// they were asked and what they answered.
#ifndef EXAMPLES_HOST_SIM_CALLBACKS_H
#define EXAMPLES_HOST_SIM_CALLBACKS_H

#include "examples/host_sim/sheet.h"
#include "vandor.h"

namespace host_sim {

using AddressSetter = int32_t(KSTR_CALL*)(const char* address);
using AnswerSetter = int32_t(KSTR_CALL*)(int32_t answer);

// Makes the callbacks answer over this sheet through these setters (Vandor's
// KSTR_setAddrResult and KSTR_setEvalResult; a null setter is not called).
// The sheet must outlive every query.
void serve_queries(const Sheet& sheet, AddressSetter set_address, AnswerSetter set_answer);

KstrGetAddressFunc address_callback();
KstrEvalStringFunc eval_callback();

}  // namespace host_sim

#endif  // EXAMPLES_HOST_SIM_CALLBACKS_H
