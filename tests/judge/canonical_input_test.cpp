// The canonical form of the input file: one table of files, each with the first byte out of
// form (line and column) and the whole message, or none.
#include "judge/canonical_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/files.h"

namespace {

// The bundled example: two test cases, 17 lines.
const std::string kExample =
    "Terasovje\n2\n\n1\n3 2\n1 2 2\n0 2 1\n2\n1 1 1\n1 2 2\n\n2\n2 2\n3 3\n3 3\n1\n2 2 3\n";

// The example with the text `from` (its first occurrence) replaced by `to`.
std::string Edited(const std::string& from, const std::string& to) {
  std::string text = kExample;
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

struct Case {
  const char* name;
  std::string text;
  int64_t line = 0;  // 0: canonical
  int64_t column = 0;
  const char* message = "";
};

// Each case its own file: CTest runs cases side by side.
CanonicalResult Check(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + "canonical_input_" + name + ".txt";
  std::ofstream(path, std::ios::binary) << text;
  const int fd = OpenForReading(path.c_str());
  EXPECT_GE(fd, 0);
  const CanonicalResult result = CheckCanonicalInput(fd);
  CloseFile(fd);
  std::remove(path.c_str());
  return result;
}

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class CanonicalInput : public testing::TestWithParam<Case> {};

TEST_P(CanonicalInput, FirstByteOutOfForm) {
  const Case& c = GetParam();
  const CanonicalResult result = Check(c.name, c.text);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.canonical, c.line == 0);
  EXPECT_EQ(result.line, c.line);
  EXPECT_EQ(result.column, c.column);
  EXPECT_EQ(result.message, c.message);
}

const Case kCases[] = {
    {"example", kExample},
    {"single_zero_heights", Edited("3 2\n1 2 2\n0 2 1\n", "3 2\n0 0 0\n0 0 10\n")},
    {"leading_zero", Edited("3 2\n", "03 2\n"), 5, 1,
     "line 5, column 1: expected a number without a leading zero, found '0' followed by '3'"},
    {"leading_zero_second_number", Edited("3 2\n", "3 02\n"), 5, 3,
     "line 5, column 3: expected a number without a leading zero, found '0' followed by '2'"},
    {"zero_written_twice", Edited("0 2 1\n", "00 2 1\n"), 7, 1,
     "line 7, column 1: expected a number without a leading zero, found '0' followed by '0'"},
    {"plus_sign_on_test_count", Edited("Terasovje\n2\n", "Terasovje\n+2\n"), 2, 1,
     "line 2, column 1: expected a digit at the line's start, found '+'"},
    {"minus_sign", Edited("1 2 2\n", "-1 2 2\n"), 6, 1,
     "line 6, column 1: expected a digit at the line's start, found '-'"},
    {"two_spaces", Edited("1 2 2\n", "1  2 2\n"), 6, 3,
     "line 6, column 3: expected a digit after one space, found a space"},
    {"tab_between_numbers", Edited("1 2 2\n", "1\t2 2\n"), 6, 2,
     "line 6, column 2: expected one space and number 2 of 3, found a tab"},
    {"space_at_line_start", Edited("\n1\n", "\n 1\n"), 4, 1,
     "line 4, column 1: expected a digit at the line's start, found a space"},
    {"space_at_line_end", Edited("2 2 3\n", "2 2 3 \n"), 17, 6,
     "line 17, column 6: expected a line feed, found a space"},
    {"carriage_return_after_task_name", Edited("Terasovje\n", "Terasovje\r\n"), 1, 10,
     "line 1, column 10: expected a line feed, found a carriage return"},
    {"carriage_return_on_number_line", Edited("3 2\n", "3 2\r\n"), 5, 4,
     "line 5, column 4: expected a line feed, found a carriage return"},
    {"no_final_line_end", kExample.substr(0, kExample.size() - 1), 17, 6,
     "line 17, column 6: expected a line feed, found the end of the file"},
    {"text_after_test_count", Edited("Terasovje\n2\n", "Terasovje\n2 cases\n"), 2, 2,
     "line 2, column 2: expected a line feed, found a space"},
    {"two_separator_lines", Edited("1 2 2\n\n2\n", "1 2 2\n\n\n2\n"), 12, 1,
     "line 12, column 1: expected a digit at the line's start, found an empty line"},
    {"separator_not_empty", Edited("1 2 2\n\n2\n", "1 2 2\n \n2\n"), 11, 1,
     "line 11, column 1: expected an empty line before test case 2, found a space"},
    {"empty_line_after_last_test_case", kExample + "\n", 18, 1,
     "line 18, column 1: expected the end of the file after the last test case, found an empty "
     "line"},
    {"junk_after_last_test_case", kExample + "garbage\n", 18, 1,
     "line 18, column 1: expected the end of the file after the last test case, found 'g'"},
    {"byte_after_last_test_case", kExample + "\xff", 18, 1,
     "line 18, column 1: expected the end of the file after the last test case, found the byte "
     "\\xFF"},
    {"missing_row", Edited("0 2 1\n", ""), 7, 2,
     "line 7, column 2: expected one space and number 2 of 3, found the line end"},
};

INSTANTIATE_TEST_SUITE_P(Table, CanonicalInput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
