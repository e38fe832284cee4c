/*
 * Runs a DDEML client over three calls: dde_start opens a conversation, dde_poke sends text over
 * it, and dde_end drops it. The instance and conversation stay in globals between calls, so a poke
 * needs a start that succeeded. String handles are made and freed within one call.
 */
#include "host_services/dde_client.h"

#include <cstring>

#include "host_services/host_state.h"

namespace {

// The client pokes clipboard format 5 (CF_DIF, not CF_TEXT), as its servers
// expect.
constexpr UINT poke_format = 5;
constexpr DWORD poke_timeout_ms = 1000;

HSZ string_handle(const char* text) { return DdeCreateStringHandleA(dde_instance, text, CP_WINANSI); }

void release(HSZ& handle) {
  DdeFreeStringHandle(dde_instance, handle);
  handle = nullptr;
}

}  // namespace

HDDEDATA CALLBACK DdeClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

bool dde_start(const char* service, const char* topic) {
  if (DdeInitializeA(&dde_instance, DdeClientCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return false;

  // DDEML takes names as string handles. Each failing exit below frees what was already made, but
  // the instance stays initialised until dde_end.
  dde_service = string_handle(service);
  if (dde_service == nullptr) return false;
  dde_topic = string_handle(topic);
  if (dde_topic == nullptr) {
    release(dde_service);
    return false;
  }
  dde_conversation = DdeConnect(dde_instance, dde_service, dde_topic, nullptr);
  release(dde_service);
  release(dde_topic);
  return dde_conversation != nullptr;
}

bool dde_poke(const char* item, const char* data) {
  dde_item = string_handle(item);
  if (dde_item == nullptr) return false;

  // DDEML does not write into the data of a poke.
  BYTE* bytes = reinterpret_cast<BYTE*>(const_cast<char*>(data));
  // The count includes the NUL, so "abc" is sent as 4 bytes.
  const auto length = static_cast<DWORD>(std::strlen(data) + 1);
  dde_last_result =
      DdeClientTransaction(bytes, length, dde_conversation, dde_item, poke_format, XTYP_POKE, poke_timeout_ms, nullptr);
  // The transaction is synchronous and has ended by now, so the item handle is no longer needed.
  release(dde_item);
  return dde_last_result != nullptr;
}

void dde_end() {
  DdeDisconnect(dde_conversation);
  DdeUninitialize(dde_instance);
  dde_instance = 0;
  dde_service = nullptr;
  dde_topic = nullptr;
  dde_item = nullptr;
  dde_conversation = nullptr;
  dde_last_result = nullptr;
}
