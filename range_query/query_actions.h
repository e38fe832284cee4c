// The grammar's actions: each records one step of the query in the model
// (query_state.h). They run right after the token whose text they take.
#ifndef RANGE_QUERY_QUERY_ACTIONS_H
#define RANGE_QUERY_QUERY_ACTIONS_H

// Select list.
void add_select_item(const char* text);
void append_to_template(const char* text);

// From list: the source of the table being read is ali_list[ali_count].
void split_source(const char* text);
void begin_bracketed_source(const char* text);
void set_bracketed_source_book(const char* text);
void append_to_source_sheet(const char* text);
void add_alias(const char* text);

// Conditions: the connective entries, and the current entry's text.
void add_or_entry();
void add_and_entry();
void add_open_entry();
void add_close_entry();
void append_to_condition(const char* text);

// Names of the conditions: a new name (its "~" goes into the current
// entry), text appended to it, and the count that takes it into ref_list.
void begin_condition_name(const char* text);
void append_to_condition_name(const char* text);
void count_condition_name();

#endif  // RANGE_QUERY_QUERY_ACTIONS_H
