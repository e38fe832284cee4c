// The process-wide state of the host services of Tessary, in the order in
// which it is constructed when the library is loaded (host_state.cpp); it is
// destroyed in the reverse order when the library is unloaded. Nothing is
// locked: the host calls one export at a time.
//
// The position of the string tokenizer is not here: it is kept per calling
// thread and belongs to KSTR_split_string alone (string_tokenizer.cpp).
#ifndef HOST_SERVICES_HOST_STATE_H
#define HOST_SERVICES_HOST_STATE_H

#include <string>

#include "frame/limits.h"
#include "host_services/help_index.h"
#include "host_services/key_value_stores.h"
#include "host_services/range_enumeration.h"
#include "host_services/range_registry.h"
#include "platform/ddeml.h"

// Help index: the entries of the file read last, in the order of its lines;
// the path of that file ("" until a file has been read to its end); the
// buffer into which the loader reads the file piece by piece.
extern HelpEntries help_entries;
extern std::string help_file_name;
extern char help_line_buffer[help_line_buffer_size];

// DDE client: the client instance (0 when there is none) and the open
// conversation carry from one export to the next; the string handles live
// only within the call that made them; the result of the last poke is held
// until the next poke or the end.
extern DWORD dde_instance;
extern HSZ dde_service;
extern HSZ dde_topic;
extern HSZ dde_item;
extern HCONV dde_conversation;
extern HDDEDATA dde_last_result;

// Range registry: the ranges of every workbook; the enumeration under way
// over a snapshot of one workbook's items.
extern RangeRegistry range_registry;
extern RangeCursor range_cursor;

// Stores of text pairs: the context table, the attribute list and the
// message queue.
extern ContextTable context_list;
extern AttributeList attribute_list;
extern MessageQueue message_queue;

#endif  // HOST_SERVICES_HOST_STATE_H
