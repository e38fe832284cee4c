// A DDE server for the tests of the DDE client: offers a service on one
// topic and records every poke it receives, one line per poke:
//   <item> <clipboard format> <data bytes in hexadecimal>
// Once a file named <record>.ready
// exists it is serving. It stops when a conversation ends, or after its
// self-stop time so that no test can hang on it.
//
// dde_test_server <service> <topic> <record file> <self-stop ms>
#include <windows.h>

// After windows.h, whose types it uses.
#include <ddeml.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

DWORD instance = 0;
HSZ service_name = nullptr;
std::string topic;
std::FILE* record = nullptr;

std::string text_of(HSZ handle) {
  char text[256] = "";
  DdeQueryStringA(instance, handle, text, sizeof text, CP_WINANSI);
  return text;
}

void record_poke(HSZ item, UINT format, HDDEDATA data) {
  std::fprintf(record, "%s %u ", text_of(item).c_str(), format);
  const DWORD size = DdeGetData(data, nullptr, 0, 0);
  std::string bytes(size, '\0');
  DdeGetData(data, reinterpret_cast<BYTE*>(bytes.data()), size, 0);
  for (unsigned char byte : bytes) std::fprintf(record, "%02x", byte);
  std::fputc('\n', record);
  std::fflush(record);
}

HDDEDATA CALLBACK serve(UINT type, UINT format, HCONV, HSZ first, HSZ second, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
  switch (type) {
    case XTYP_CONNECT:
      return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(lstrcmpiA(text_of(first).c_str(), topic.c_str()) == 0));
    case XTYP_POKE:
      record_poke(second, format, data);
      return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FACK));
    case XTYP_DISCONNECT:
      PostQuitMessage(0);
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  topic = argv[2];
  record = std::fopen(argv[3], "w");
  if (record == nullptr) return 2;
  if (DdeInitializeA(&instance, serve, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR) return 3;
  service_name = DdeCreateStringHandleA(instance, argv[1], CP_WINANSI);
  if (DdeNameService(instance, service_name, nullptr, DNS_REGISTER) == nullptr) return 3;
  SetTimer(nullptr, 0, static_cast<UINT>(std::atoi(argv[4])), nullptr);
  std::fclose(std::fopen((std::string(argv[3]) + ".ready").c_str(), "w"));

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER) break;
    DispatchMessageA(&message);
  }
  DdeNameService(instance, service_name, nullptr, DNS_UNREGISTER);
  DdeFreeStringHandle(instance, service_name);
  DdeUninitialize(instance);
  std::fclose(record);
  return 0;
}
