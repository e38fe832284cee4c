#include "range_query/address_answer.h"

#include <string_view>

#include "range_query/decimal.h"
#include "range_query/query_state.h"

namespace {

// The runs of consecutive matching rows of one column: P a:L b for the rows
// a to b, P a for a single row, each followed by ","; the "," after the last
// run is taken off again.
void append_runs(std::string& answer, const FieldRef& item, const std::vector<uint8_t>& matches) {
  const std::string& prefix = item.prefix;
  const std::string_view letters = std::string_view(prefix).substr(prefix.find('!') + 1);
  const int64_t last = static_cast<int64_t>(matches.size()) - 1;
  bool in_run = false;
  int64_t run_start = 0;
  for (int64_t r = 0; r <= last; ++r) {
    const int64_t row = item.first_row + r;
    if (matches[static_cast<size_t>(r)]) {
      if (!in_run) {
        answer += prefix;
        append_decimal(answer, row);
        if (r < last) answer += ':';
        run_start = row;
        in_run = true;
      } else if (r == last) {
        answer += letters;
        append_decimal(answer, row);
        answer += ',';
      }
    } else if (in_run) {
      if (run_start == row - 1) {
        answer.pop_back();  // the ":" of a one-row run
      } else {
        answer += letters;
        append_decimal(answer, row - 1);
      }
      answer += ',';
      in_run = false;
    }
  }
  if (!answer.empty() && answer.back() == ',') answer.pop_back();
}

}  // namespace

std::string write_address_answer(const std::vector<uint8_t>& matches) {
  std::string answer;
  size_t item = 0;
  for (char c : select_template) {
    if (c != '~') {
      answer += c;
      continue;
    }
    const FieldRef& select_item = rng_list.at(item++);
    if (select_item.prefix.empty()) {
      answer += select_item.name;
    } else {
      append_runs(answer, select_item, matches);
    }
  }
  return answer;
}

void clean_up_answer(std::string& answer) {
  for (size_t i = 0; i + 1 < answer.size(); ++i)
    if (answer[i] == ',' && answer[i + 1] == ',') answer[i] = ' ';
  if (!answer.empty() && (answer.back() == ':' || answer.back() == ',')) answer.pop_back();
}
