// The DDE servers of the Linux DDEML stand-in, for tests.
//
// A test registers the servers that a client may connect to; a poke to a
// conversation with a server calls its handler. The registry belongs to the
// copy of the platform layer that the test links, so a test that registers
// servers calls the code under test through that same copy (for the
// libraries: their object libraries, not the loaded shared library). The
// stand-in calls no client callback and is meant for one thread.
#ifndef PLATFORM_LINUX_DDE_STANDIN_H
#define PLATFORM_LINUX_DDE_STANDIN_H

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "platform/ddeml.h"

namespace dde_standin {

// Receives the item name, the data bytes and the clipboard format of a
// poke; answers true to accept the data, false to refuse it.
using PokeHandler = std::function<bool(std::string_view item, std::span<const BYTE> data, UINT format)>;

// Offers `service` on `topic`; the first registered server of a service and
// topic takes the connects.
void register_server(std::string_view service, std::string_view topic, PokeHandler handler);

// Withdraws every server; open conversations with them refuse further pokes.
void remove_servers();

// What is live: client instances, conversations and string handles.
std::size_t instance_count();
std::size_t conversation_count();
std::size_t string_handle_count();

}  // namespace dde_standin

#endif  // PLATFORM_LINUX_DDE_STANDIN_H
