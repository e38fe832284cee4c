// The Linux DDEML stand-in: client instances, string handles and
// conversations with the servers that tests register, all in this process.
//
// Handles are numbers from one counter, shown to callers as the handle
// types; a call looks them up and never follows a stale pointer.
#include "platform/linux/dde_standin.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/name_compare.h"

namespace {

// The registry holds the lasting reference to a server; a conversation keeps only a weak one, and
// a running poke a temporary strong one.
struct Server {
  std::string service;
  std::string topic;
  dde_standin::PokeHandler handler;
};

struct Instance {
  UINT last_error = DMLERR_NO_ERROR;
};

// The owning instance is stored with the text because text_of refuses a handle that is presented
// under another instance.
struct StringHandle {
  DWORD instance;
  std::string text;
};

struct Conversation {
  DWORD instance;
  // Weak, so that clearing the registry expires it and later pokes are refused while the
  // conversation itself stays open.
  std::weak_ptr<const Server> server;
};

// A string handle holds at most this many characters, as an atom does.
constexpr std::size_t max_string_handle_length = 255;

// The stand-in's whole state, made on first use.
struct Standin {
  std::vector<std::shared_ptr<const Server>> servers;
  std::map<DWORD, Instance> instances;
  std::map<std::uintptr_t, StringHandle> string_handles;
  std::map<std::uintptr_t, Conversation> conversations;
  // Instances, string handles and conversations share this counter, so an id of one kind is not
  // found in another kind's map. It is incremented before use: the first id is 1, and 0 stays free
  // to mean a null handle.
  std::uintptr_t last_id = 0;

  std::uintptr_t next_id() { return ++last_id; }
};

Standin& standin() {
  static Standin state;
  return state;
}

template <typename Handle>
std::uintptr_t id_of(Handle handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}

template <typename Handle>
Handle handle_of(std::uintptr_t id) {
  return reinterpret_cast<Handle>(id);
}

// The pointer leads into the map and holds until that instance is erased; adding other instances
// does not move it.
Instance* find_instance(DWORD id) {
  auto found = standin().instances.find(id);
  return found == standin().instances.end() ? nullptr : &found->second;
}

// The text of a string handle of `instance`; null when it is none.
const std::string* text_of(DWORD instance, HSZ hsz) {
  auto found = standin().string_handles.find(id_of(hsz));
  if (found == standin().string_handles.end() || found->second.instance != instance) return nullptr;
  return &found->second.text;
}

// Whether `name` matches the server's `offered` name; a null handle matches
// any name.
bool matches(DWORD instance, HSZ name, const std::string& offered) {
  if (name == nullptr) return true;
  const std::string* text = text_of(instance, name);
  // A handle that is unknown to the instance matches nothing, unlike the null handle.
  return text != nullptr && same_name(*text, offered);
}

template <typename Map, typename Predicate>
void erase_where(Map& map, Predicate predicate) {
  for (auto it = map.begin(); it != map.end();) {
    // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
    it = predicate(it->second) ? map.erase(it) : std::next(it);
  }
}

}  // namespace

UINT DdeInitializeA(LPDWORD pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD ulRes) {
  if (pidInst == nullptr || pfnCallback == nullptr || ulRes != 0) return DMLERR_INVALIDPARAMETER;
  // A non-zero *pidInst is taken as an existing instance, so a caller must set it to 0 before its
  // first call.
  if (*pidInst != 0) {
    // Re-initialisation keeps the instance; whether it is client-only was
    // settled when it was made.
    if (find_instance(*pidInst) == nullptr || (afCmd & APPCMD_CLIENTONLY) != 0) return DMLERR_INVALIDPARAMETER;
    return DMLERR_NO_ERROR;
  }
  const auto id = static_cast<DWORD>(standin().next_id());
  standin().instances.emplace(id, Instance{});
  *pidInst = id;
  return DMLERR_NO_ERROR;
}

// Each call makes a new handle, even for a text that already has one, so each handle is freed
// separately. Only an unsupported code page sets the last error; a null, empty or overlong text
// returns null and leaves the error as it was.
HSZ DdeCreateStringHandleA(DWORD idInst, LPCSTR psz, int iCodePage) {
  Instance* instance = find_instance(idInst);
  if (instance == nullptr) return nullptr;
  if (iCodePage != CP_WINANSI && iCodePage != 0) {
    instance->last_error = DMLERR_INVALIDPARAMETER;
    return nullptr;
  }
  if (psz == nullptr) return nullptr;
  const std::string_view text(psz);
  if (text.empty() || text.size() > max_string_handle_length) return nullptr;
  const std::uintptr_t id = standin().next_id();
  standin().string_handles.emplace(id, StringHandle{idInst, std::string(text)});
  return handle_of<HSZ>(id);
}

BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz) {
  // The lookup also checks the owner, so an instance cannot free another's handle, and freeing one
  // twice answers FALSE.
  if (text_of(idInst, hsz) == nullptr) return FALSE;
  standin().string_handles.erase(id_of(hsz));
  return TRUE;
}

HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, PCONVCONTEXT) {
  Instance* instance = find_instance(idInst);
  if (instance == nullptr) return nullptr;
  // Checked before the search, so that a stale handle is reported as an invalid parameter and not
  // as a missing server.
  if ((hszService != nullptr && text_of(idInst, hszService) == nullptr) ||
      (hszTopic != nullptr && text_of(idInst, hszTopic) == nullptr)) {
    instance->last_error = DMLERR_INVALIDPARAMETER;
    return nullptr;
  }
  // Registration order decides: with two servers of the same service and topic, the earlier one is
  // connected.
  for (const auto& server : standin().servers) {
    if (matches(idInst, hszService, server->service) && matches(idInst, hszTopic, server->topic)) {
      const std::uintptr_t id = standin().next_id();
      standin().conversations.emplace(id, Conversation{idInst, server});
      return handle_of<HCONV>(id);
    }
  }
  instance->last_error = DMLERR_NO_CONV_ESTABLISHED;
  return nullptr;
}

HDDEDATA DdeClientTransaction(LPBYTE pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt, UINT wType,
                              DWORD dwTimeout, LPDWORD pdwResult) {
  // Cleared first, so every failing path below leaves 0 in the caller's result.
  if (pdwResult != nullptr) *pdwResult = 0;
  auto found = standin().conversations.find(id_of(hConv));
  // Without a conversation there is no instance to charge, so no error is recorded.
  if (found == standin().conversations.end()) return nullptr;
  const DWORD instance_id = found->second.instance;
  // The strong reference keeps the server and its handler alive through the call below, even if
  // the handler withdraws all servers.
  const std::shared_ptr<const Server> server = found->second.server.lock();
  // DdeUninitialize removes an instance's conversations along with it, so a conversation found
  // above still has its instance.
  Instance& instance = *find_instance(instance_id);

  const std::string* item = text_of(instance_id, hszItem);
  // A null item handle has no text and is refused here; it is a wildcard only when connecting.
  if (wType != XTYP_POKE || item == nullptr || dwTimeout == TIMEOUT_ASYNC || (pData == nullptr && cbData != 0)) {
    instance.last_error = DMLERR_INVALIDPARAMETER;
    return nullptr;
  }
  // The handler may call the stand-in again: pass it its own copies.
  const std::string item_name = *item;
  // A withdrawn server and a handler that answers false end alike, in DMLERR_NOTPROCESSED.
  if (server == nullptr || !server->handler(item_name, std::span<const BYTE>(pData, cbData), wFmt)) {
    // Looked up again because the handler may have ended the instance, which would leave the
    // reference taken above dangling.
    if (Instance* still_there = find_instance(instance_id)) still_there->last_error = DMLERR_NOTPROCESSED;
    return nullptr;
  }
  if (pdwResult != nullptr) *pdwResult = DDE_FACK;
  // Merely a non-null mark of success: no data object stands behind it and no map holds it.
  return handle_of<HDDEDATA>(1);
}

// The string handles used to connect stay live; they are freed on their own or with the instance.
BOOL DdeDisconnect(HCONV hConv) { return standin().conversations.erase(id_of(hConv)) != 0 ? TRUE : FALSE; }

BOOL DdeUninitialize(DWORD idInst) {
  // Erasing first doubles as the test for an unknown instance; the conversations and string
  // handles that carry its id follow.
  if (standin().instances.erase(idInst) == 0) return FALSE;
  erase_where(standin().conversations, [&](const Conversation& c) { return c.instance == idInst; });
  erase_where(standin().string_handles, [&](const StringHandle& h) { return h.instance == idInst; });
  return TRUE;
}

UINT DdeGetLastError(DWORD idInst) {
  Instance* instance = find_instance(idInst);
  if (instance == nullptr) return DMLERR_INVALIDPARAMETER;
  // Successful calls do not reset the error, so it stays until read here: after a failed connect,
  // the first call gives DMLERR_NO_CONV_ESTABLISHED and the second DMLERR_NO_ERROR.
  const UINT error = instance->last_error;
  instance->last_error = DMLERR_NO_ERROR;
  return error;
}

void dde_standin::register_server(std::string_view service, std::string_view topic, PokeHandler handler) {
  // Appended without a check for duplicates; a later server of the same names is reached only once
  // the earlier ones are withdrawn.
  standin().servers.push_back(
      std::make_shared<const Server>(Server{std::string(service), std::string(topic), std::move(handler)}));
}

// Conversations with the withdrawn servers still count in conversation_count until they are
// disconnected or their instance ends.
void dde_standin::remove_servers() { standin().servers.clear(); }

std::size_t dde_standin::instance_count() { return standin().instances.size(); }
std::size_t dde_standin::conversation_count() { return standin().conversations.size(); }
std::size_t dde_standin::string_handle_count() { return standin().string_handles.size(); }
