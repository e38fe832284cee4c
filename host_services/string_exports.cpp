// String exports of Tessary: the tokenizer that hands out one token per call
// and the splitter into an array of automation strings.
#include "tessary.h"

#include "frame/caller_buffer.h"
#include "frame/export_guard.h"
#include "host_services/split_string_array.h"
#include "host_services/string_tokenizer.h"

KSTR_API int32_t KSTR_CALL KSTR_split_string(char* text, const char* separators, char* buffer) {
  return guard_export([&]() -> int32_t {
    if (buffer == nullptr) return -1;
    const TokenizerStep step = next_token(text, tokenizer_separators(separators));
    switch (step.kind) {
      case TokenizerStep::no_text:
        return -1;
      case TokenizerStep::exhausted:
        return 0;
      case TokenizerStep::found:
        break;
    }
    return return_text_cutting(buffer, step.token);
  });
}

KSTR_API int32_t KSTR_CALL KSTR_SplitString(const char* text, const char* separators, SAFEARRAY** array) {
  return guard_export([&]() -> int32_t {
    return split_into_array(text, SeparatorSet(separators != nullptr ? separators : ""), array);
  });
}
