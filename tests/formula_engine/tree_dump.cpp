/*
 * Writes an expression tree as one line of text by walking it depth first, each node appending to
 * the same string, so that tests can compare whole trees as strings.
 */
#include "tests/formula_engine/tree_dump.h"

#include <string_view>

namespace {

void dump_name(const std::string& name, std::string& out) {
  // Quoting keeps a name such as a,b from reading as two children, and makes an empty name visible
  // as "".
  if (!name.empty() && name.find_first_of(" \t\"\\(),{}") == std::string::npos) {
    out += name;
    return;
  }
  out += '"';
  for (char c : name) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

void dump_node(const Expression* node, std::string& out) {
  if (!node) {
    out += "<null>";
    return;
  }
  dump_name(node->name, out);
  // A node whose only set bits are other flags shows as {}.
  if (node->flags != 0) {
    out += '{';
    if (node->flags & EXPR_OPERATOR) out += 'o';
    if (node->flags & EXPR_PARENTHESIZED) out += 'p';
    if (node->flags & EXPR_PARAMETER) out += 'x';
    out += '}';
  }
  if (node->children.empty()) return;
  out += '(';
  std::string_view separator;
  for (const ExpressionPtr& child : node->children) {
    out += separator;
    dump_node(child.get(), out);
    separator = ",";
  }
  out += ')';
}

}  // namespace

std::string dump(const Expression* node) {
  if (!node) return "<none>";
  std::string out;
  dump_node(node, out);
  return out;
}
