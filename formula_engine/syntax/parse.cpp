// The entry points of the two grammars, and their error functions: each
// entry point parses one text into a tree, or prints why it does not parse
// and answers none.
#include "formula_engine/syntax/parse.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "formula_engine/engine_state.h"
#include "formula_engine/syntax/call_grammar.h"
#include "formula_engine/syntax/call_lexer.h"
#include "formula_engine/syntax/formula_grammar.h"
#include "formula_engine/syntax/formula_lexer.h"
#include "formula_engine/syntax/parse_storage.h"
#include "frame/limits.h"

void formula_error(const char* message);
void macro_error(const char* message);

namespace {

// The generated parsers report "syntax error" and, for stacks that would
// grow beyond their limit, "memory exhausted"; the lines say it as below.
const char* diagnostic(const char* generated_message) {
  if (std::strcmp(generated_message, "memory exhausted") == 0) return "parser stack overflow";
  return "parse error";
}

// A text longer than the input limit is refused as a syntax error: the same
// diagnostics, no tree.
constexpr const char* syntax_error_message = "syntax error";

// The root that the start rule left in parse_result, built in the parse's
// storage, becomes a tree of its own before that storage goes. After a
// complete parse the tree holds every node built and moves over as the
// storage holds it; after a failure it is copied node by node. The last word
// that the lexer read from input becomes the token text, however the parse
// ends.
template <int (*Parse)(ParseStorage&)>
int parse_into_result(LexerInput& input) {
  ParseStorage storage;
  const Expression* before = parse_result.get();
  int failure = 0;
  try {
    failure = Parse(storage);
  } catch (...) {
    if (parse_result.get() != before) parse_result.release();  // a root in the storage that goes now
    input.save_word(token_text);
    throw;
  }
  Expression* root = parse_result && parse_result.get() != before ? parse_result.release() : nullptr;
  input.save_word(token_text);
  if (root) parse_result = failure == 0 ? storage.take_tree(root) : copy_expression(root);
  return failure;
}

// Parses text with one grammar: a text over the input limit is reported
// through the grammar's error function instead. Answers 0 on success.
int parse_text(const char* text, LexerInput& input, int (*parse)(), void (*error)(const char*)) {
  const std::size_t length = std::strlen(text);
  if (length > max_parsed_text_length) {
    error(syntax_error_message);
    return 1;
  }
  input.read_in_place(text, length);
  return parse();
}

}  // namespace

int formula_parse() { return parse_into_result<formula_parse>(formula_input); }

int macro_parse() { return parse_into_result<macro_parse>(macro_input); }

// The error lines name the last word read, which the lexer has not saved as
// the token text yet.
void formula_error(const char* message) {
  formula_input.save_word(token_text);
  std::fprintf(stderr, "# Error : %s near %s\n", diagnostic(message), token_text.c_str());
}

void macro_error(const char* message) {
  macro_input.save_word(token_text);
  std::printf("# Error : %s near %s\n", diagnostic(message), token_text.c_str());
}

ExpressionPtr StringToExpression(const char* text) {
  parse_result.reset();
  if (parse_text(text, formula_input, formula_parse, formula_error) != 0) {
    std::printf("PARSE ERROR in StringToExpression (%s)\n", text);
    parse_result.reset();
    return nullptr;
  }
  return std::move(parse_result);
}

ExpressionPtr StringToMacroExpression(const char* text) {
  parse_result.reset();
  if (parse_text(text, macro_input, macro_parse, macro_error) != 0) {
    // The root that the start rule had set before the error was found
    // behind it, 0 when it had not been reduced.
    const auto root = reinterpret_cast<uintptr_t>(parse_result.get());
    std::printf("PARSE ERROR in StringToMacroExpression (%s,%" PRIxPTR ")\n", text, root);
    parse_result.reset();
    return nullptr;
  }
  return std::move(parse_result);
}
