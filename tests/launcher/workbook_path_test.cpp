// The quoted path of the installation workbook beside the launcher.
#include <gtest/gtest.h>

#include <string>

#include "launcher/workbook_path.h"

namespace {

TEST(WorkbookPath, SitsInTheProgramsDirectory) {
  // Longer than MAX_PATH (260), so a fixed buffer of that size could not hold it.
  const std::string long_directory = "C:\\" + std::string(300, 'd') + "\\";
  // What stays in front of the workbook name ends at the last slash, backslash or drive colon:
  // "C:Bramblet.exe" keeps "C:", and "D:\a\b/Bramblet.exe" keeps "D:\a\b/".
  const struct {
    std::string program;
    std::string quoted;
  } cases[] = {
      {"D:\\Tools\\Setup Kit\\Bramblet.exe", "\"D:\\Tools\\Setup Kit\\install_addin.xls\""},
      {"D:\\Tools\\Setup Kit\\setup-copy.exe", "\"D:\\Tools\\Setup Kit\\install_addin.xls\""},
      {"Bramblet", "\"install_addin.xls\""},
      {"", "\"install_addin.xls\""},
      {"C:Bramblet.exe", "\"C:install_addin.xls\""},
      {"/opt/kit/Bramblet", "\"/opt/kit/install_addin.xls\""},
      {"D:\\a/b\\Bramblet.exe", "\"D:\\a/b\\install_addin.xls\""},
      {"D:\\a\\b/Bramblet.exe", "\"D:\\a\\b/install_addin.xls\""},
      {long_directory + "Bramblet.exe", "\"" + long_directory + "install_addin.xls\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quoted_workbook_path(c.program), c.quoted) << c.program;
}

// cmd.exe can strip the first and last quote of its command; the inner pair then still holds a
// path with blanks and & together.
TEST(WorkbookPath, InterpreterCommandQuotesTheQuotedPathOnceMore) {
  EXPECT_EQ(interpreter_command("C:\\Program Files (x86)\\A & B\\Bramblet.exe"),
            "\"\"C:\\Program Files (x86)\\A & B\\install_addin.xls\"\"");
  EXPECT_EQ(interpreter_command("Bramblet"), "\"\"install_addin.xls\"\"");
}

}  // namespace
