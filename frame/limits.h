// The limits of Tessary and Vandor, each with the reason for its value.
// Every fixed size of either library is defined here and nowhere else;
// buffers that carry their own names are sized from these.
#ifndef FRAME_LIMITS_H
#define FRAME_LIMITS_H

#include <cstddef>
#include <cstdint>

// ---- Both libraries ------------------------------------------------------

// The generated parsers' stacks start with this many entries, held in the
// parser's own frame, and grow by doubling.
inline constexpr int parser_stack_initial_depth = 200;
// Deeper nesting than this is "parser stack overflow", not exhausted memory.
inline constexpr int parser_stack_max_depth = 10000;

// ---- Tessary -------------------------------------------------------------

// The host passes text buffers of this many bytes (TESSARY_BUFFER_SIZE).
inline constexpr std::size_t caller_buffer_size = 1024;
// The longest text result: a caller buffer less its NUL.
inline constexpr std::size_t caller_text_limit = caller_buffer_size - 1;
// The longest text either formula grammar parses: what a caller buffer holds.
inline constexpr std::size_t max_parsed_text_length = caller_text_limit;

// The longest stem of a generated scope (5002 above it); the registration
// copies it into generated_scope_buffer, with its NUL.
inline constexpr std::size_t generated_stem_limit = 255;
// The longest scope a resolution takes (5002 above it); resolve_scope_buffer
// holds it, with its NUL.
inline constexpr std::size_t resolution_scope_limit = 251;

// The text of an Exception, NUL included: the unit names and lines passed to
// throw_exception are the program's own constants, so the text always fits.
inline constexpr std::size_t exception_text_size = 512;

// The tokenizer separates by at most the first this many characters of its
// separators text, which a local buffer holds with its NUL.
inline constexpr std::size_t tokenizer_separator_limit = 30;

// The help index reads its file in pieces of at most this many characters,
// a line's newline included, into help_line_buffer, which holds one piece
// and its NUL with a byte to spare.
inline constexpr int help_read_length = 1022;
inline constexpr std::size_t help_line_buffer_size = 1024;

// Bounds of one resolution (resolve_formula.h gives the reasoning): bodies
// inlined, nodes of the tree at any time, levels of the tree, and nodes
// walked by all passes together.
inline constexpr int32_t max_inlined_bodies = 8192;
inline constexpr std::size_t max_resolution_nodes = 32768;
inline constexpr std::size_t max_resolution_depth = 4096;
inline constexpr std::size_t max_nodes_walked = std::size_t{2048} * 2048;

#endif  // FRAME_LIMITS_H
