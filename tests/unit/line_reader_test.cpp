/*
 * Writes small scratch files and reads them back line by line, checking the text, the length and
 * where the next read starts. Tiny buffer capacities make lines straddle refills, and the result
 * must not depend on them. Text and number reads share one reader and its position, so the order
 * of calls decides which line each one gets. Later tests shorten the kept prefix or read from a
 * pipe, and then quote the line.
 */
#include "input/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "input/scan_int.h"
#include "test_support.h"

namespace {

// The length counts the whole line without its line end, while the text stops after the first NUL:
// "ab\0cd\0e" has length 7 but a text of 3 bytes.
struct Line {
  std::string text;
  int64_t length;
  bool operator==(const Line&) const = default;
};

std::vector<Line> ReadAll(const std::string& path, size_t capacity) {
  LineReader reader;
  OpenLineReader(reader, path.c_str(), capacity);
  std::vector<Line> lines;
  TextLine line;
  while (ReadTextLine(reader, line)) lines.push_back({line.text, line.length});
  return lines;
}

struct TextCase {
  const char* name;
  std::string file;
  std::vector<Line> lines;
};

const TextCase kTextCases[] = {
    {"Empty", "", {}},
    {"OneLineWithFeed", "abc\n", {{"abc", 3}}},
    {"LastLineWithoutFeed", "abc\nde", {{"abc", 3}, {"de", 2}}},
    {"EmptyLines", "\n\n", {{"", 0}, {"", 0}}},
    {"CrBeforeFeedIsLineEnd", "ab\r\n\r\n", {{"ab", 2}, {"", 0}}},
    {"OtherCrStays", "a\rb\r\r\n", {{"a\rb\r", 4}}},
    {"CrAtEndOfFileStays", "ab\r", {{"ab\r", 3}}},
    {"TextEndsAfterFirstNul",
     std::string("ab\0cd\0e\r\nx\n", 11),
     {{std::string("ab\0", 3), 7}, {"x", 1}}},
    {"NulThenCr", std::string("\0\r\n", 3), {{std::string("\0", 1), 1}}},
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class TextLines : public testing::TestWithParam<TextCase> {};

TEST_P(TextLines, EveryBufferSizeReadsTheSameLines) {
  ScratchFile file(GetParam().file);
  // The four bytes of "ab\r\n" do not fit in a capacity of 3 or less, so a line end may be split
  // between two fills.
  for (size_t capacity : {1, 2, 3, 4096}) {
    SCOPED_TRACE(capacity);
    EXPECT_EQ(ReadAll(file.path, capacity), GetParam().lines);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextLines, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineReader, FilesThatCannotBeReadHaveNoLines) {
  EXPECT_TRUE(ReadAll("/nonexistent/file", 16).empty());
  EXPECT_TRUE(ReadAll("/tmp", 16).empty());  // a directory opens but cannot be read
}

TEST(LineReader, TextAndNumberLinesInterleave) {
  ScratchFile file("head\n1 2\n\ntail");
  LineReader reader;
  OpenLineReader(reader, file.path.c_str(), 3);
  TextLine text;
  int32_t numbers[2];
  NumberScan scan{numbers, 2};
  ASSERT_TRUE(ReadTextLine(reader, text));
  EXPECT_EQ(text.text, "head");
  ASSERT_TRUE(ReadNumberLine(reader, scan));
  EXPECT_EQ(scan.count, 2);
  // The same scan is used again, so its count must start afresh: the empty line gives 0, not the
  // earlier 2.
  ASSERT_TRUE(ReadNumberLine(reader, scan));
  EXPECT_EQ(scan.count, 0);
  ASSERT_TRUE(ReadTextLine(reader, text));
  EXPECT_EQ(text.text, "tail");
  EXPECT_FALSE(ReadTextLine(reader, text));
  EXPECT_FALSE(ReadNumberLine(reader, scan));
}

}  // namespace

namespace {

struct QuoteCase {
  std::string line;  // one file line, without its line end
  std::string quote;
  // What ScanLineInt must give: leading blanks are skipped, text after the digits is ignored, no
  // digits give nullopt, and forty nines stop at 2147483647.
  std::optional<int32_t> number;
};

// A text line keeps a short prefix; a message quoting it reads back what was left out, and the
// "%d" conversion is made as the line passes: both must see exactly what a whole line shows.
TEST(LineReader, ReadsBackWhatThePrefixLeftOut) {
  const QuoteCase cases[] = {
      {"abcdefghij", "abcdefghij", std::nullopt},
      {std::string("abcdef\0ghi", 10), std::string("abcdef\0", 7), std::nullopt},
      {"          -42 tail", "          -42 tail", -42},
      {"   " + std::string(40, '9'), "   " + std::string(40, '9'), 2147483647},
      {"   \r  x", "   \r  x", std::nullopt},
      {"12", "12", 12},
  };
  for (const QuoteCase& c : cases) {
    SCOPED_TRACE(c.quote);
    for (const char* end : {"\n", "\r\n", ""}) {
      const bool last = *end == '\0';  // the file's last line, without a line end
      ScratchFile file("x\n" + c.line + end + (last ? "" : "after\n"));
      LineReader reader;
      OpenLineReader(reader, file.path.c_str(), 4);
      ASSERT_EQ(reader.textLimit, kTextPrefix);
      // Every case but "12" is longer than this limit; the ten blanks before -42 keep the number
      // out of the prefix altogether.
      reader.textLimit = 3;
      TextLine line;
      ASSERT_TRUE(ReadTextLine(reader, line));
      // The first read took "x", so the line under test does not start at the file's beginning.
      ASSERT_TRUE(ReadTextLine(reader, line));
      EXPECT_EQ(line.length, static_cast<int64_t>(c.line.size()));
      EXPECT_EQ(QuoteText(reader, line, "<", ">"), "<" + c.quote + ">");
      EXPECT_EQ(ScanLineInt(line), c.number);
      if (!last) {
        // Quoting may go back in the file, yet the next read must still continue after the quoted
        // line.
        ASSERT_TRUE(ReadTextLine(reader, line));
        EXPECT_EQ(QuoteText(reader, line, "", ""), "after");
      }
      EXPECT_FALSE(ReadTextLine(reader, line));
    }
  }
}

TEST(LineReader, PipesKeepTextLinesWhole) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string line(10000, 'q');
  // Nothing reads yet, so all 10001 bytes must fit in the pipe's own buffer, or this write would
  // block the test.
  ASSERT_EQ(write(fds[1], (line + "\n").data(), line.size() + 1),
            static_cast<ssize_t>(line.size() + 1));
  close(fds[1]);
  LineReader reader;
  AttachLineReader(reader, fds[0], 64);
  TextLine text;
  ASSERT_TRUE(ReadTextLine(reader, text));
  EXPECT_TRUE(text.whole);
  EXPECT_EQ(QuoteText(reader, text, "", ""), line);
}

}  // namespace
