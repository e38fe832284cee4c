// DDE exports of Tessary: one client conversation over which the host's
// macros poke text to a DDE server. An absent text answers 0 without
// reaching DDEML.
#include "tessary.h"

#include "frame/export_guard.h"
#include "host_services/dde_client.h"

KSTR_API int32_t KSTR_CALL KSTR_DllDdeStart(const char* service, const char* topic) {
  return guard_export([&]() -> int32_t {
    if (service == nullptr || topic == nullptr) return 0;
    return dde_start(service, topic) ? 1 : 0;
  });
}

KSTR_API int32_t KSTR_CALL KSTR_DllDdePoke(const char* item, const char* data) {
  return guard_export([&]() -> int32_t {
    if (item == nullptr || data == nullptr) return 0;
    return dde_poke(item, data) ? 1 : 0;
  });
}

KSTR_API int32_t KSTR_CALL KSTR_DllDdeEnd(void) {
  return guard_export([&]() -> int32_t {
    dde_end();
    return 1;
  });
}
