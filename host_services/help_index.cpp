/*
 * Turns a help index file into id and text entries and answers lookups from them. load_help_index
 * reads pieces into the shared help_line_buffer, parse_help_line cuts out two words, and
 * help_id_value converts the first. Entries gather in a local object and reach the globals only
 * after the last read.
 */
#include "host_services/help_index.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

#include "frame/character_classes.h"
#include "frame/limits.h"
#include "frame/name_compare.h"
#include "host_services/host_state.h"
#include "host_services/separator_set.h"
#include "platform/text_file.h"

namespace {

// fgets stores up to help_read_length characters plus a NUL, so the buffer must be longer than
// that count.
static_assert(help_read_length < static_cast<int>(sizeof help_line_buffer));

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int32_t help_id_value(std::string_view word) {
  std::size_t at = 0;
  const bool negative = !word.empty() && word[0] == '-';
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) at = 1;

  // The cap is 2147483648: "-2147483648" fits exactly, "2147483648" ends as 2147483647, and
  // capping at each digit keeps the product within int64_t.
  constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; at < word.size() && is_ascii_digit(word[at]); ++at)
    magnitude = std::min(limit, magnitude * 10 + (word[at] - '0'));

  const int64_t value = negative ? -magnitude : std::min(magnitude, limit - 1);
  return static_cast<int32_t>(value);
}

std::optional<HelpEntry> parse_help_line(const char* line) {
  static const SeparatorSet word_separators(" \t\n\r");

  line += word_separators.span_separators(line);
  const std::string_view id_word(line, word_separators.span_token(line));
  line += id_word.size();
  line += word_separators.span_separators(line);
  const std::string_view text_word(line, word_separators.span_token(line));
  // "12 intro more" gives 12 and "intro"; "12" alone gives nothing.
  if (id_word.empty() || text_word.empty()) return std::nullopt;

  return HelpEntry{help_id_value(id_word), std::string(text_word)};
}

HelpLoad load_help_index(const char* path) {
  std::unique_ptr<std::FILE, FileCloser> file(open_text_file(path));
  if (!file) return HelpLoad::cannot_open;

  HelpEntries entries;
  // A read error ends the file as its end does.
  while (std::fgets(help_line_buffer, help_read_length + 1, file.get()) != nullptr) {
    if (auto entry = parse_help_line(help_line_buffer)) entries.push_back(std::move(*entry));
  }
  file.reset();

  // This copy can throw, so it comes before the swaps, which cannot: entries and name change
  // together.
  std::string name(path);
  help_entries.swap(entries);
  help_file_name.swap(name);
  return HelpLoad::loaded;
}

bool is_help_file_read_last(std::string_view path) { return same_name(path, help_file_name); }

const HelpEntry* find_help_entry(int32_t id) { return help_entries.find(id); }
