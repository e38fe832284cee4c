// Name resolution through the host: for each name the host answers with the
// A1 address of the column's cells, or leaves the name unanswered when it is
// no column, in which case the name stays literal.
#include "range_query/name_resolution.h"

#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "frame/character_classes.h"
#include "frame/name_compare.h"
#include "range_query/callback_string.h"
#include "range_query/query_state.h"

namespace {

// A "." that separates an alias from a name: a letter stands directly before
// or after it ("3.5" has none).
bool qualifying_dot(std::string_view name, size_t k) {
  return name[k] == '.' &&
         ((k > 0 && is_ascii_letter(name[k - 1])) || (k + 1 < name.size() && is_ascii_letter(name[k + 1])));
}

// A condition name splits at its first qualifying dot: t.x.y gives the alias
// t and the name x.y.
void split_condition_alias(FieldRef& field) {
  for (size_t k = 0; k < field.name.size(); ++k) {
    if (qualifying_dot(field.name, k)) {
      field.alias = field.name.substr(0, k);
      field.name.erase(0, k + 1);
      return;
    }
  }
}

// A select item splits at every qualifying dot met while the scan, which
// goes on at index k + 1 of the shortened name after a split at k, stays
// within the name: a.bb.c gives the alias bb and the name c.
void split_select_alias(FieldRef& field) {
  std::string_view rest = field.name;
  std::string_view alias;
  bool split = false;
  for (size_t k = 0; k < rest.size(); ++k) {
    if (qualifying_dot(rest, k)) {
      alias = rest.substr(0, k);
      rest.remove_prefix(k + 1);
      split = true;
    }
  }
  if (split) {
    field.alias = alias;
    field.name = std::string(rest);
  }
}

// The first table of the from list with each alias, letter case aside.
class AliasIndex {
 public:
  AliasIndex() {
    for (int32_t i = ali_count - 1; i >= 0; --i) first_[ali_list[i].alias] = i;
  }

  const TableAlias* find(const std::string& alias) const {
    const auto found = first_.find(alias);
    return found == first_.end() ? nullptr : &ali_list[found->second];
  }

 private:
  FoldedNameMap<int32_t> first_;
};

// The workbook and sheet in which the name is looked up: those of its
// alias's table; without a match those of the previous lookup; without
// aliases in the from list those of its (last) table.
void choose_book_and_sheet(const FieldRef& field, const AliasIndex& aliases) {
  const TableAlias* table = ali_count > 0 ? aliases.find(field.alias) : &ali_list[0];
  if (!table) return;
  cur_book = table->book;
  cur_sheet = table->sheet;
}

// The host may clear its callback from inside a callback: the query then
// ends, as one that starts without it does.
void ask_host_for_address(const std::string& name) {
  if (!get_address_func) throw std::runtime_error("the address callback was cleared during the query");
  addr_result.clear();
  const CallbackString book = to_bstr(cur_book.c_str());
  const CallbackString sheet = to_bstr(cur_sheet.c_str());
  const CallbackString column = to_bstr(name.c_str());
  get_address_func(book.get(), sheet.get(), column.get());
}

void resolve_query_name(FieldRef& field, bool select_item, const AliasIndex& aliases) {
  field.alias.clear();
  if (!field.name.empty() && field.name[0] == '[') {
    field.prefix.clear();  // another workbook's reference, written as it is
    return;
  }
  if (select_item) {
    split_select_alias(field);
  } else {
    split_condition_alias(field);
  }
  choose_book_and_sheet(field, aliases);
  ask_host_for_address(field.name);
  read_address_answer(addr_result, field);
}

// The decimal value of a run of digits; 0 when empty, at most INT32_MAX.
int32_t row_number(std::string_view digits) {
  int64_t value = 0;
  for (char d : digits) {
    value = value * 10 + (d - '0');
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

void print_condition_entries() {
  for (int32_t c = 0; c <= cond_last; ++c) std::printf("\n%s", cond_list[c].c_str());
  std::printf(" \ncond list proto OK OK OK \n");
}

}  // namespace

void read_address_answer(const std::string& answer, FieldRef& field) {
  field.prefix.clear();
  std::string first_digits;
  std::string last_digits;
  if (!answer.empty()) {
    const size_t bang = answer.find('!');
    if (bang == std::string::npos) throw std::out_of_range("address answer without \"!\": " + answer);
    field.prefix.assign(answer, 0, bang + 1);
    bool in_last = false;
    for (size_t i = bang + 1; i < answer.size(); ++i) {
      const char c = answer[i];
      if (c == ':') {
        in_last = true;
      } else if (is_ascii_digit(c)) {
        (in_last ? last_digits : first_digits) += c;
      } else if (is_ascii_letter(c) && !in_last) {
        field.prefix += c;
      }
    }
  }
  field.first_row = row_number(first_digits);
  field.last_row = row_number(last_digits);
}

RowSpan resolve_query_names() {
  print_condition_entries();
  ref_list.resize(ref_count + 1);
  rng_list.resize(rng_count + 1);
  ali_list.resize(ali_count + 1);
  std::printf(" size of ref, rng ,ali  %d %d %d\n", static_cast<int>(ref_list.size()),
              static_cast<int>(rng_list.size()), static_cast<int>(ali_list.size()));

  const AliasIndex aliases;
  for (int32_t i = 0; i < ref_count; ++i) resolve_query_name(ref_list[i], false, aliases);
  for (int32_t i = 0; i < rng_count; ++i) resolve_query_name(rng_list[i], true, aliases);

  RowSpan span;
  for (int32_t i = 0; i < rng_count; ++i) {
    if (rng_list[i].prefix.empty()) continue;
    span.first_row = rng_list[i].first_row;
    span.last_row = rng_list[i].last_row;
  }
  return span;
}
