/*
 * Defines the shared state; range_cursor follows range_registry and so is destroyed first, while
 * the lists its snapshot may read still exist.
 */
#include "host_services/host_state.h"

HelpEntries help_entries;
std::string help_file_name;
char help_line_buffer[help_line_buffer_size];

DWORD dde_instance = 0;
HSZ dde_service = nullptr;
HSZ dde_topic = nullptr;
HSZ dde_item = nullptr;
HCONV dde_conversation = nullptr;
HDDEDATA dde_last_result = nullptr;

RangeRegistry range_registry;
RangeCursor range_cursor;

ContextTable context_list;
AttributeList attribute_list;
MessageQueue message_queue;
