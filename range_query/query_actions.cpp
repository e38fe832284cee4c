// The grammar's actions. Each list always holds at least its count + 1
// elements: the element at index count, which an action fills before it
// advances the count, exists. Elements beyond the count may be left over from
// an earlier query; readers look at indices up to the count only.
#include "range_query/query_actions.h"

#include "range_query/query_state.h"

namespace {

std::string& current_condition() { return cond_list[cond_last]; }
std::string& current_condition_name() { return ref_list[ref_count].name; }
TableAlias& current_source() { return ali_list[ali_count]; }

// Appends the connective `entry` and a new empty entry for what follows it.
void add_connective(const char* entry) {
  cond_list.resize(cond_last + 3);
  cond_list[++cond_last] = entry;
  cond_list[++cond_last].clear();
}

}  // namespace

void add_select_item(const char* text) {
  rng_list[rng_count].name = text;
  ++rng_count;
  rng_list.resize(rng_count + 1);
  select_template += '~';
}

void append_to_template(const char* text) { select_template += text; }

// One source NAME: Book1!Sheet1 names a book and a sheet; a text without "!",
// or with a ":" after it (Sheet1!A1:A10), is the sheet as a whole.
void split_source(const char* text) {
  TableAlias& source = current_source();
  source_text = text;
  const size_t bang = source_text.find('!');
  source_bang_pos = static_cast<int32_t>(bang == std::string::npos ? source_text.size() : bang);
  if (bang != std::string::npos) {
    const size_t colon = source_text.find(':', bang);
    source_colon_pos = static_cast<int32_t>(colon == std::string::npos ? source_text.size() : colon);
    if (colon == std::string::npos) {
      source.book = source_text.substr(0, bang);
      source.sheet = source_text.substr(bang + 1);
      return;
    }
  }
  source.book.clear();
  source.sheet = source_text;
}

void begin_bracketed_source(const char* text) { current_source().sheet = text; }

void set_bracketed_source_book(const char* text) {
  current_source().book = text;
  current_source().sheet += text;
}

void append_to_source_sheet(const char* text) { current_source().sheet += text; }

void add_alias(const char* text) {
  ali_list.emplace_back();
  ali_list[ali_count].alias = text;
  ++ali_count;
}

void add_or_entry() { add_connective("|"); }

void add_and_entry() { add_connective("&"); }

void add_open_entry() {
  cond_list.resize(cond_last + 2);
  current_condition() = "(";
  cond_list[++cond_last].clear();
}

void add_close_entry() {
  cond_list.resize(cond_last + 2);
  cond_list[++cond_last] = ")";
}

void append_to_condition(const char* text) { current_condition() += text; }

void begin_condition_name(const char* text) {
  ref_list.emplace_back();
  current_condition_name() = text;
  current_condition() += '~';
}

void append_to_condition_name(const char* text) { current_condition_name() += text; }

void count_condition_name() { ++ref_count; }
