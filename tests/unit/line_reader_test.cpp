#include "input/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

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

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextLines : public testing::TestWithParam<TextCase> {};

TEST_P(TextLines, EveryBufferSizeReadsTheSameLines) {
  ScratchFile file(GetParam().file);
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
  ASSERT_TRUE(ReadNumberLine(reader, scan));
  EXPECT_EQ(scan.count, 0);
  ASSERT_TRUE(ReadTextLine(reader, text));
  EXPECT_EQ(text.text, "tail");
  EXPECT_FALSE(ReadTextLine(reader, text));
  EXPECT_FALSE(ReadNumberLine(reader, scan));
}

}  // namespace
