// The DDE client: one conversation at a time with a DDE server, through the
// DDE Management Library, over which text is poked to the server's items.
// It requests nothing and answers no transactions. Its state is in
// host_state.h; every failure of a DDEML call is reported only as false.
#ifndef HOST_SERVICES_DDE_CLIENT_H
#define HOST_SERVICES_DDE_CLIENT_H

#include "platform/ddeml.h"

// The callback of the client instance: answers 0 to every transaction.
HDDEDATA CALLBACK DdeClientCallback(UINT type, UINT format, HCONV conversation, HSZ first, HSZ second, HDDEDATA data,
                                    ULONG_PTR first_word, ULONG_PTR second_word);

// Initialises the client instance (re-initialises the one held) and opens a
// conversation with the service on the topic, replacing the one held.
bool dde_start(const char* service, const char* topic);

// Pokes the data with its terminating NUL to the item, as clipboard format
// 5, in a synchronous transaction of at most 1000 ms; true when the server
// accepted it.
bool dde_poke(const char* item, const char* data);

// Disconnects, uninitialises and clears the state, whatever it holds.
void dde_end();

#endif  // HOST_SERVICES_DDE_CLIENT_H
