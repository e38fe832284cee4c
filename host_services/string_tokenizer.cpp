#include "host_services/string_tokenizer.h"

#include "frame/caller_buffer.h"
#include "frame/limits.h"

namespace {

// Where the next call with a null text goes on; null until the thread names
// a text. Once the end of a text is reached it rests on end_of_text rather
// than on the caller's text, which the caller may release after its last
// token.
char end_of_text[1] = {'\0'};
thread_local char* position = nullptr;

}  // namespace

SeparatorSet tokenizer_separators(const char* separators) {
  char local[tokenizer_separator_limit + 1];
  copy_to_caller_buffer(local, separators != nullptr ? separators : "", sizeof local);
  const std::string_view text(local);
  return SeparatorSet(text == " " ? std::string_view(" \t") : text);
}

TokenizerStep next_token(char* text, const SeparatorSet& separators) {
  char* start = text != nullptr ? text : position;
  if (start == nullptr) return {TokenizerStep::no_text, {}};

  start += separators.span_separators(start);
  if (*start == '\0') {
    position = end_of_text;
    return {TokenizerStep::exhausted, {}};
  }

  const std::size_t length = separators.span_token(start);
  char* behind = start + length;
  if (*behind == '\0') {
    position = end_of_text;
  } else {
    *behind = '\0';
    position = behind[1] == '\0' ? end_of_text : behind + 1;
  }
  return {TokenizerStep::found, std::string_view(start, length)};
}
