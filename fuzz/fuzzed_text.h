// Texts for the fuzz targets, drawn from the input: a word of a small
// vocabulary (so that calls meet on the same keys, sheets and scopes), raw
// bytes, a word with raw bytes behind it, or a text whose length lies at or
// just past one of the library's limits. A text never holds a NUL, because
// the exports see only what comes before the first one.
#ifndef FUZZ_FUZZED_TEXT_H
#define FUZZ_FUZZED_TEXT_H

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

// The limits: separators kept by the tokenizer (30), the key of a formula
// lookup (63), a scope at resolution (251) and the stem of a generated scope
// (255), the input of both grammars and every text result (1023).
inline constexpr std::size_t text_limits[] = {30, 63, 251, 255, 1023};

inline std::string text_before_nul(std::string text) {
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

inline std::string fuzzed_text(FuzzedDataProvider& input) {
  static const char* const vocabulary[] = {"",
                                           "Book1",
                                           "book1",
                                           "BOOK1",
                                           "Sheet1",
                                           "sheet1",
                                           "Sheet2",
                                           "k",
                                           "K",
                                           "A1:B2",
                                           "a1:b2",
                                           "X",
                                           "Y",
                                           "a~b",
                                           "|",
                                           "Sheet1|A1",
                                           "NA",
                                           " ",
                                           ",",
                                           " ,",
                                           ";",
                                           "f",
                                           "f(x)",
                                           "g(x,y)",
                                           "x+1",
                                           "f(1)",
                                           "#f",
                                           "Book1_GEN_",
                                           "Sales",
                                           "Sales(North)",
                                           "f(g(1),2)",
                                           "SUM(A1:B2,3)",
                                           "[Book1]Sheet1!A1"};
  switch (input.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
    case 1:
      return vocabulary[input.ConsumeIntegralInRange<std::size_t>(0, std::size(vocabulary) - 1)];
    case 2:
      return text_before_nul(input.ConsumeRandomLengthString(64));
    case 3:
      return vocabulary[input.ConsumeIntegralInRange<std::size_t>(0, std::size(vocabulary) - 1)] +
             text_before_nul(input.ConsumeRandomLengthString(16));
    default: {
      // A limit, one less or one more, repeating a short piece of the input.
      const std::size_t limit = text_limits[input.ConsumeIntegralInRange<std::size_t>(0, std::size(text_limits) - 1)];
      const std::size_t length = limit - 1 + input.ConsumeIntegralInRange<std::size_t>(0, 2);
      std::string piece = text_before_nul(input.ConsumeRandomLengthString(8));
      if (piece.empty()) piece = "x";
      // Repeated by doubling: a few appends instead of one per piece.
      std::string text = piece;
      while (text.size() < length) text += text;
      text.resize(length);
      // A scope of that length that registers as generated.
      if (input.ConsumeIntegralInRange<int>(0, 3) == 0) text += "_GEN_";
      return text;
    }
  }
}

#endif  // FUZZ_FUZZED_TEXT_H
