// Query text preparation. The grammar groups conditions with "(" and ")"
// but arithmetic inside a comparison with "{" and "}", and writes a function
// call as "#", a name and a braced argument list; users write parentheses
// everywhere, so the parentheses around and within comparison operands are
// turned into braces here before the text is parsed.
#include "range_query/query_preparation.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "frame/character_classes.h"
#include "frame/name_compare.h"
#include "range_query/query_grammar.h"
#include "range_query/query_model.h"
#include "range_query/query_state.h"

namespace {

// Index of the first "where" in any letter case, word boundaries aside; the
// length when there is none.
size_t find_where(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (starts_with_name(text, i, "where")) return i;
  return text.size();
}

// Where a comparison's operands end: " or " or " and " begins here.
bool connective_at(const std::string& text, size_t k) {
  return starts_with_name(text, k, " or ") || starts_with_name(text, k, " and ");
}

// The parentheses not yet turned into braces, found from any position in
// either direction in near-constant time: each position points at the next
// (or previous) candidate, and a converted parenthesis is skipped for good.
class OpenParentheses {
 public:
  explicit OpenParentheses(const std::string& text) : next_(text.size() + 1), previous_(text.size() + 1) {
    const size_t length = text.size();
    for (size_t i = 0; i <= length; ++i) {
      const bool stop = i == length || text[i] == '(' || text[i] == ')';
      next_[i] = stop ? i : i + 1;
    }
    // previous_[i + 1] stands for position i; previous_[0] for "none".
    for (size_t i = 0; i <= length; ++i) {
      const bool stop = i == 0 || text[i - 1] == '(' || text[i - 1] == ')';
      previous_[i] = stop ? i : i - 1;
    }
  }

  // The first remaining parenthesis at or after k; the length when none.
  size_t at_or_after(size_t k) { return find(next_, k); }

  // The last remaining parenthesis at or before k; -1 when none.
  int64_t at_or_before(int64_t k) { return static_cast<int64_t>(find(previous_, static_cast<size_t>(k + 1))) - 1; }

  void remove(size_t position) {
    next_[position] = position + 1;
    previous_[position + 1] = position;
  }

 private:
  static size_t find(std::vector<size_t>& links, size_t k) {
    size_t root = k;
    while (links[root] != root) root = links[root];
    while (links[k] != root) {
      const size_t following = links[k];
      links[k] = root;
      k = following;
    }
    return root;
  }

  std::vector<size_t> next_;
  std::vector<size_t> previous_;
};

// The nearest connective at or after (or at or before) each position.
struct ConnectivePositions {
  std::vector<int64_t> at_or_after;   // length when none
  std::vector<int64_t> at_or_before;  // -1 when none

  explicit ConnectivePositions(const std::string& text) : at_or_after(text.size() + 1), at_or_before(text.size() + 1) {
    const int64_t length = static_cast<int64_t>(text.size());
    at_or_after[length] = length;
    for (int64_t k = length - 1; k >= 0; --k) at_or_after[k] = connective_at(text, k) ? k : at_or_after[k + 1];
    int64_t last = -1;
    for (int64_t k = 0; k < length; ++k) {
      if (connective_at(text, k)) last = k;
      at_or_before[k] = last;
    }
  }
};

// From every comparison character after "where" ("<", ">", "=", the second
// character of a two-character operator excepted), a forward and a backward
// scan turn the parentheses they pass into braces. A scan stops at the
// nearest " or " or " and ", or at a parenthesis that encloses the
// comparison; the backward one also at "where". The scans pass only
// parentheses and connectives: the stretches between them are skipped.
void mark_operand_parentheses(std::string& text, size_t where) {
  const size_t length = text.size();
  OpenParentheses parentheses(text);
  const ConnectivePositions connectives(text);

  auto scan_forward = [&](size_t k) {
    int depth = 0;
    for (;;) {
      const size_t parenthesis = parentheses.at_or_after(k);
      if (static_cast<size_t>(connectives.at_or_after[k]) <= parenthesis) return;
      if (text[parenthesis] == ')' && depth == 0) return;
      if (text[parenthesis] == '(') {
        text[parenthesis] = '{';
        ++depth;
      } else {
        text[parenthesis] = '}';
        --depth;
      }
      parentheses.remove(parenthesis);
      k = parenthesis + 1;
    }
  };

  auto scan_backward = [&](int64_t k) {
    int depth = 0;
    const int64_t floor = static_cast<int64_t>(where);
    for (;;) {
      const int64_t parenthesis = parentheses.at_or_before(k);
      const int64_t connective = connectives.at_or_before[k];
      if (parenthesis <= floor && connective <= floor) return;
      if (connective > parenthesis) return;
      if (text[parenthesis] == '(' && depth == 0) return;
      if (text[parenthesis] == ')') {
        text[parenthesis] = '}';
        ++depth;
      } else {
        text[parenthesis] = '{';
        --depth;
      }
      parentheses.remove(static_cast<size_t>(parenthesis));
      k = parenthesis - 1;
    }
  };

  for (size_t j = where + 5; j < length;) {
    const char c = text[j];
    if (c == '<' || c == '>' || c == '=') {
      scan_forward(j);
      scan_backward(static_cast<int64_t>(j));
      j += 2;
    } else {
      j += 1;
    }
  }
}

// A "#" before every run of letters and digits directly followed by "{",
// when a character that is neither stands before the run at or after
// where + 5. The runs are disjoint, so each character moves at most once.
std::string mark_function_names(const std::string& text, size_t where) {
  const size_t start = where + 5;
  if (start >= text.size()) return text;
  std::string marked(text, 0, start);
  marked.reserve(text.size() + text.size() / 4);
  bool in_run = false;
  bool run_has_boundary = false;
  size_t run_start = 0;  // in `marked`
  for (size_t j = start; j < text.size(); ++j) {
    const char c = text[j];
    if (c == '{' && in_run && run_has_boundary) marked.insert(run_start, 1, '#');
    if (is_ascii_alnum(c)) {
      if (!in_run) {
        in_run = true;
        run_has_boundary = j > start;
        run_start = marked.size();
      }
    } else {
      in_run = false;
    }
    marked += c;
  }
  return marked;
}

// Every "!=" becomes "<>", before "where" as well.
void replace_not_equal(std::string& text) {
  for (size_t j = 0; j + 1 < text.size();) {
    if (text[j] == '!' && text[j + 1] == '=') {
      text[j] = '<';
      text[j + 1] = '>';
      j += 2;
    } else {
      j += 1;
    }
  }
}

}  // namespace

std::string prepare_query_text(std::string text) {
  const size_t where = find_where(text);
  mark_operand_parentheses(text, where);
  std::string prepared = mark_function_names(text, where);
  replace_not_equal(prepared);
  return prepared;
}

void parse_prepared_query(const std::string& working_copy, char* result) {
  std::printf("\n INP is  %s \n", working_copy.c_str());
  result[0] = '\0';
  query_input = working_copy.c_str();
  reset_query_model();
  query_parse();
}
