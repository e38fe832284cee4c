/*
 * Turns one script line into a call, and formats calls and arguments for display. parse_call()
 * cuts the name off at the first blank, then take_argument() repeatedly removes one argument from
 * the front of the same view until nothing is left or an error is set. quoted() reverses the
 * escapes read here, so a quoted text parses back to the same bytes.
 */
#include "examples/host_sim/script.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace host_sim {

namespace {

// Carriage return counts as blank, so a line cut from a CRLF file parses like any other.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<int> hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Reads one argument at the start of `rest` and removes it from there.
std::optional<Argument> take_argument(std::string_view& rest, std::string& error) {
  Argument argument;
  // The view must not be empty or start with a blank, since front() is read unchecked;
  // parse_call() trims and tests it before each round.
  if (rest.front() == '"') {
    argument.kind = Argument::Kind::text;
    std::size_t i = 1;
    for (;; ++i) {
      if (i >= rest.size()) {
        error = "unterminated text";
        return std::nullopt;
      }
      char c = rest[i];
      if (c == '"') break;
      if (c != '\\') {
        argument.text += c;
        continue;
      }
      if (++i >= rest.size()) {
        error = "unterminated text";
        return std::nullopt;
      }
      switch (rest[i]) {
        case '"':
          argument.text += '"';
          break;
        case '\\':
          argument.text += '\\';
          break;
        case 't':
          argument.text += '\t';
          break;
        case 'n':
          argument.text += '\n';
          break;
        case 'r':
          argument.text += '\r';
          break;
        case 'x': {
          // Both bounds are tested before reading. \x41 gives 4 * 16 + 1 = 65, the letter A.
          auto high = i + 1 < rest.size() ? hex_digit(rest[i + 1]) : std::nullopt;
          auto low = i + 2 < rest.size() ? hex_digit(rest[i + 2]) : std::nullopt;
          if (!high || !low) {
            error = "\\x needs two hexadecimal digits";
            return std::nullopt;
          }
          argument.text += static_cast<char>(*high * 16 + *low);
          i += 2;
          break;
        }
        default:
          error = std::string("unknown escape \\") + rest[i];
          return std::nullopt;
      }
    }
    // i stands on the closing quote. "a"b and "a""b" are both refused because the next byte is not
    // a blank.
    rest.remove_prefix(i + 1);
    if (!rest.empty() && !is_space(rest.front())) {
      error = "a blank must follow a text";
      return std::nullopt;
    }
    return argument;
  }

  std::size_t end = 0;
  while (end < rest.size() && !is_space(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  // kind is still null from its default. Case counts: null in small letters goes on to the number
  // test and fails.
  if (word == "NULL") return argument;
  argument.kind = Argument::Kind::integer;
  auto [last, status] = std::from_chars(word.data(), word.data() + word.size(), argument.integer);
  // from_chars() stops at the first byte that does not fit, so 12a needs the end check; 2147483648
  // fails by status as out of range, and +5 because no plus sign is accepted.
  if (status != std::errc() || last != word.data() + word.size()) {
    error = "not a text, NULL or 32-bit integer: " + std::string(word);
    return std::nullopt;
  }
  return argument;
}

}  // namespace

bool is_blank(std::string_view line) { return trimmed(line).empty(); }

bool is_comment(std::string_view line) {
  line = trimmed(line);
  return !line.empty() && line.front() == '#';
}

ParsedLine parse_call(std::string_view line) {
  ParsedLine parsed;
  std::string_view rest = trimmed(line);
  std::size_t end = 0;
  while (end < rest.size() && !is_space(rest[end])) ++end;
  parsed.call.name = rest.substr(0, end);
  rest = trimmed(rest.substr(end));
  while (!rest.empty()) {
    auto argument = take_argument(rest, parsed.error);
    // A non-empty error tells failure; the name and the arguments read before it stay in the
    // result.
    if (!argument) return parsed;
    parsed.call.arguments.push_back(std::move(*argument));
    rest = trimmed(rest);
  }
  return parsed;
}

std::string quoted(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default: {
        // As unsigned char a byte such as 0xE9 compares as 233, never as a negative value, and
        // prints as \xE9.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
          out += c;
        } else {
          char escape[5];
          std::snprintf(escape, sizeof escape, "\\x%02X", byte);
          out += escape;
        }
      }
    }
  }
  return out + "\"";
}

std::string written(const Argument& argument) {
  switch (argument.kind) {
    case Argument::Kind::text:
      return quoted(argument.text);
    case Argument::Kind::null:
      return "NULL";
    case Argument::Kind::integer:
      return std::to_string(argument.integer);
  }
  return {};
}

std::string written(const Call& call) {
  std::string out = call.name + "(";
  for (std::size_t i = 0; i < call.arguments.size(); ++i) {
    if (i > 0) out += ", ";
    out += written(call.arguments[i]);
  }
  return out + ")";
}

}  // namespace host_sim
