/*
 * Holds a CSV table as rows of typed cells and answers questions about it in spreadsheet terms.
 * read_csv() replaces the whole table; column_address() searches its first row for a name, and
 * cell() looks up single positions. Rows and columns count from 1 outside and from 0 in rows_, so
 * the lookups shift by one.
 */
#include "examples/host_sim/sheet.h"

#include <charconv>

namespace host_sim {

namespace {

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string column_letters(int column) {
  std::string letters;
  // The letters stand for 1 to 26 with no zero, hence the - 1 in both places. 28 gives B from 27 %
  // 26, then 27 / 26 = 1 gives A: AB.
  for (; column > 0; column = (column - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  return letters;
}

bool is_plain_sheet_name(std::string_view name) {
  if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return false;
  for (char c : name) {
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '_') return false;
  }
  return true;
}

// A sheet name as an address writes it: names with blanks or signs go in
// apostrophes, and an apostrophe in the name is doubled.
std::string sheet_part(const std::string& name) {
  if (is_plain_sheet_name(name)) return name + "!";
  std::string part = "'";
  for (char c : name) part += c == '\'' ? std::string("''") : std::string(1, c);
  return part + "'!";
}

Cell cell_of(std::string field, bool was_quoted) {
  Cell cell;
  if (field.empty()) return cell;
  // Quotes keep digits as text: "12" is a text cell, 12 a number. A partial match such as 12kg is
  // text as well.
  if (!was_quoted) {
    double number = 0;
    auto [last, status] = std::from_chars(field.data(), field.data() + field.size(), number);
    if (status == std::errc() && last == field.data() + field.size()) {
      cell.kind = Cell::Kind::number;
      cell.number = number;
      return cell;
    }
  }
  cell.kind = Cell::Kind::text;
  cell.text = std::move(field);
  return cell;
}

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (folded(a[i]) != folded(b[i])) return false;
  return true;
}

void Sheet::read_csv(std::string_view csv) {
  rows_.clear();
  std::vector<Cell> row;
  std::string field;
  bool quoted = false, in_quotes = false, row_has_content = false;
  auto end_field = [&] {
    row.push_back(cell_of(std::move(field), quoted));
    field.clear();
    quoted = false;
  };
  auto end_row = [&] {
    end_field();
    // Empty lines make no row and do not count in row numbers, while a line holding just a comma
    // gives two blank cells.
    if (row_has_content) rows_.push_back(std::move(row));
    row.clear();
    row_has_content = false;
  };
  for (std::size_t i = 0; i < csv.size(); ++i) {
    char c = csv[i];
    if (in_quotes) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < csv.size() && csv[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        in_quotes = false;
      }
      continue;
    }
    if (c == '"') {
      in_quotes = quoted = row_has_content = true;
    } else if (c == ',') {
      end_field();
      row_has_content = true;
    } else if (c == '\n') {
      end_row();
    } else if (c != '\r') {
      field += c;
      row_has_content = true;
    }
  }
  // Ends a last line that has no line feed; after a final line feed row_has_content is false and
  // nothing is added.
  end_row();
}

bool Sheet::is_workbook(std::string_view workbook) const {
  return workbook.empty() || equal_ignoring_case(workbook, workbook_);
}

bool Sheet::is_sheet(std::string_view sheet) const { return sheet.empty() || equal_ignoring_case(sheet, name_); }

std::optional<std::string> Sheet::column_address(std::string_view column) const {
  if (rows_.empty()) return std::nullopt;
  const std::vector<Cell>& names = rows_.front();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].kind != Cell::Kind::text || !equal_ignoring_case(names[i].text, column)) continue;
    std::string letters = column_letters(static_cast<int>(i) + 1);
    // The count includes the header, so six rows end at 6; with a header alone the range stays on
    // row 2 rather than running back to 1.
    std::string last_row = std::to_string(rows_.size() < 2 ? 2 : rows_.size());
    return sheet_part(name_) + "$" + letters + "$2:$" + letters + "$" + last_row;
  }
  return std::nullopt;
}

const Cell& Sheet::cell(int column, int row) const {
  // Static, so that the returned reference outlives the call. References into the table last until
  // the next read_csv().
  static const Cell blank;
  if (row < 1 || static_cast<std::size_t>(row) > rows_.size()) return blank;
  const std::vector<Cell>& cells = rows_[row - 1];
  if (column < 1 || static_cast<std::size_t>(column) > cells.size()) return blank;
  return cells[column - 1];
}

int Sheet::column_number(std::string_view letters) {
  // Three letters at most keep the number at or below 18278 (ZZZ). AB gives 1 * 26 + 2 = 28,
  // undoing column_letters().
  if (letters.empty() || letters.size() > 3) return 0;
  int number = 0;
  for (char c : letters) {
    c = folded(c);
    if (c < 'a' || c > 'z') return 0;
    number = number * 26 + (c - 'a' + 1);
  }
  return number;
}

}  // namespace host_sim
