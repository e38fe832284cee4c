// The tokenizer of KSTR_split_string: one token per call, in the manner of
// strtok. A call that names a text starts at its beginning; a call with a
// null text goes on where the previous call of the same thread stopped.
// Runs of separators count as one, and leading separators are skipped. The
// separator behind a token is overwritten with a NUL in the caller's text.
//
// The position is kept per calling thread and nothing but next_token moves
// it; the other splitters of the library scan texts of their own.
#ifndef HOST_SERVICES_STRING_TOKENIZER_H
#define HOST_SERVICES_STRING_TOKENIZER_H

#include <string_view>

#include "host_services/separator_set.h"

struct TokenizerStep {
  enum Kind {
    no_text,    // a null text on a thread that has begun none
    exhausted,  // no token is left
    found,
  };
  Kind kind;
  std::string_view token;
};

// The separators of one call: at most the first 30 characters of the text
// (a null text is the empty text), and a lone blank stands for blank and tab.
SeparatorSet tokenizer_separators(const char* separators);

TokenizerStep next_token(char* text, const SeparatorSet& separators);

#endif  // HOST_SERVICES_STRING_TOKENIZER_H
