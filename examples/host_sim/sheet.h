// The simulated worksheet: a table read from a CSV file whose first row names
// the columns. Row 1 of the sheet holds those names, the data rows follow
// from row 2, and column 1 is A, as on a spreadsheet.
#ifndef EXAMPLES_HOST_SIM_SHEET_H
#define EXAMPLES_HOST_SIM_SHEET_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host_sim {

struct Cell {
  enum class Kind { blank, number, text };
  Kind kind = Kind::blank;
  double number = 0;
  std::string text;
};

class Sheet {
 public:
  Sheet(std::string workbook, std::string name) : workbook_(std::move(workbook)), name_(std::move(name)) {}

  // Reads the CSV text: fields separated by ",", a field in double quotes may
  // hold commas and doubled quotes. A field that reads as a number whole is a
  // number cell, an empty one a blank cell, any other a text cell.
  void read_csv(std::string_view csv);

  const std::string& workbook() const { return workbook_; }
  const std::string& name() const { return name_; }

  // Whether a workbook or sheet name the host is given means this sheet: the
  // empty name stands for the active one, and names ignore letter case.
  bool is_workbook(std::string_view workbook) const;
  bool is_sheet(std::string_view sheet) const;

  // The address of the data cells of the column with this name in row 1,
  // such as Sheet1!$B$2:$B$6, when there is one.
  std::optional<std::string> column_address(std::string_view column) const;

  // The cell at a 1-based column and row; cells outside the table are blank.
  const Cell& cell(int column, int row) const;

  // The column number of letters such as B or AB, or 0 when they are none.
  static int column_number(std::string_view letters);

 private:
  std::string workbook_;
  std::string name_;
  std::vector<std::vector<Cell>> rows_;
};

// ASCII letter case folded, every other byte compared as it is.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace host_sim

#endif  // EXAMPLES_HOST_SIM_SHEET_H
