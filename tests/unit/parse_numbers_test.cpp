#include "input/parse_numbers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "input/line_reader.h"
#include "test_support.h"

namespace {

struct NumberLineCase {
  const char* name;
  std::string line;
  std::vector<int32_t> numbers;  // expected numbers (those before the failure, if one)
  std::string failure;           // "" or "{code}: {message}"
};

const NumberLineCase kCases[] = {
    {"Empty", "", {}, ""},
    {"WhiteSpaceOnly", " \t\r\v\f ", {}, ""},
    {"AnyWhiteSpaceSeparates", " 1  \t2\r", {1, 2}, ""},
    {"LeadingZerosLost", "007", {7}, ""},
    {"Zeros", "0 000", {0, 0}, ""},
    {"Largest", "2147483647", {2147483647}, ""},
    {"OnePastLargest", "2147483648", {}, "64: stevilo 2147483648 je preveliko"},
    {"TenNines", "99999999999", {}, "64: stevilo 9999999999 je preveliko"},
    {"TenZerosAfterOne", "10000000000", {}, "64: stevilo 10000000000 je preveliko"},
    {"ZerosDoNotShow", "00002147483648", {}, "64: stevilo 2147483648 je preveliko"},
    {"TooBigAfterOthers", "5 6 3000000000", {5, 6}, "64: stevilo 3000000000 je preveliko"},
    {"Minus", "-1", {}, "58: namesto stevke se pojavlja znak s kodo 45"},
    {"Plus", "+1", {}, "58: namesto stevke se pojavlja znak s kodo 43"},
    {"LetterEndsNumber", "12a", {12}, "58: namesto stevke se pojavlja znak s kodo 97"},
    {"Comma", "3,4", {3}, "58: namesto stevke se pojavlja znak s kodo 44"},
    {"HighByte", "1 \xe8", {1}, "58: namesto stevke se pojavlja znak s kodo 232"},
    {"Nul", std::string("4 \0 5", 5), {4}, "58: namesto stevke se pojavlja znak s kodo 0"},
    // Numbers of one digit are read four at a time: every kind of byte inside such a run.
    {"OneDigitRuns", "1 2 3 4 5 6 7 8 9 0 1 2 3", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3}, ""},
    {"OtherSpaceInRun", "1 2\t3 4 5 6\r7 8 9  0 1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}, ""},
    {"LongerNumberInRun", "1 2 3 4 56 7 8 9 1", {1, 2, 3, 4, 56, 7, 8, 9, 1}, ""},
    {"ColonInRun",
     "1 2 3 4 5 : 7 8 9 1 2",
     {1, 2, 3, 4, 5},
     "58: namesto stevke se pojavlja znak s kodo 58"},
    {"SlashInRun",
     "1 2 3 4 5 / 7 8 9 1 2",
     {1, 2, 3, 4, 5},
     "58: namesto stevke se pojavlja znak s kodo 47"},
    {"QuestionAfterDigitInRun",
     "1 2 3 4 5 6?7 8 9 1 2",
     {1, 2, 3, 4, 5, 6},
     "58: namesto stevke se pojavlja znak s kodo 63"},
};

void PrintTo(const NumberLineCase& c, std::ostream* os) {
  *os << c.name;
}

class NumberLine : public testing::TestWithParam<NumberLineCase> {};

TEST_P(NumberLine, ParseNumbers) {
  const NumberLineCase& c = GetParam();
  std::vector<int32_t> numbers{99, 98};
  EXPECT_EQ(FailureOf([&] { ParseNumbers(c.line, numbers); }), c.failure);
  EXPECT_EQ(numbers, c.numbers);
}

// The reader tokenizes a line piece by piece as it passes through its buffer: every buffer size,
// on the plain and the block path, must give the same numbers and the same failure as the whole
// line at once.
TEST_P(NumberLine, ReaderAgreesForEveryBufferSize) {
  const NumberLineCase& c = GetParam();
  ScratchFile file(c.line + "\n77\n");
  for (const bool block : {false, true}) {
    for (size_t capacity : {1, 2, 3, 5, 8, 13, 4096}) {
      SCOPED_TRACE(std::string(block ? "block, " : "plain, ") + std::to_string(capacity));
      LineReader reader;
      OpenLineReader(reader, file.path.c_str(), capacity);
      std::vector<int32_t> numbers(20);
      NumberScan scan{numbers.data(), 20};
      std::string failure = FailureOf([&] {
        EXPECT_TRUE(block ? ReadNumberLineBlock(reader, scan) : ReadNumberLine(reader, scan));
      });
      EXPECT_EQ(failure, c.failure);
      numbers.resize(static_cast<size_t>(scan.count));
      EXPECT_EQ(numbers, c.numbers);
      if (failure.empty()) {  // the reader stands at the next line
        int32_t next = 0;
        NumberScan nextScan{&next, 1};
        ASSERT_TRUE(ReadNumberLine(reader, nextScan));
        EXPECT_EQ(nextScan.count, 1);
        EXPECT_EQ(next, 77);
        EXPECT_FALSE(ReadNumberLine(reader, nextScan));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberLine, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseNumbers, LineFeedInsideAGivenLineIsWhiteSpace) {
  std::vector<int32_t> numbers;
  ParseNumbers("1\n2", numbers);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2}));
}

TEST(ParseNumbers, ListNeverCarriesNumbersOver) {
  std::vector<int32_t> numbers;
  ParseNumbers("1 2 3", numbers);
  ParseNumbers("4", numbers);
  EXPECT_EQ(numbers, std::vector<int32_t>{4});
}

TEST(ReadNumberLine, KeepsOnlyWhatTheCallerAsksButCountsAll) {
  ScratchFile file("1 2 3 4 5\r\n6");
  LineReader reader;
  OpenLineReader(reader, file.path.c_str(), 4);
  int32_t numbers[2] = {0, 0};
  NumberScan scan{numbers, 2};
  ASSERT_TRUE(ReadNumberLine(reader, scan));
  EXPECT_EQ(scan.count, 5);
  EXPECT_EQ(numbers[0], 1);
  EXPECT_EQ(numbers[1], 2);
  ASSERT_TRUE(ReadNumberLine(reader, scan));  // a last line without a line feed
  EXPECT_EQ(scan.count, 1);
  EXPECT_EQ(numbers[0], 6);
  EXPECT_FALSE(ReadNumberLine(reader, scan));
}

TEST(ReadNumberLine, NumberSpanningManyBuffers) {
  // Leading zeros may make one number longer than any buffer.
  ScratchFile file(std::string(100, '0') + "2147483647 " + std::string(50, ' ') + "8\n");
  LineReader reader;
  OpenLineReader(reader, file.path.c_str(), 7);
  int32_t numbers[2];
  NumberScan scan{numbers, 2};
  ASSERT_TRUE(ReadNumberLine(reader, scan));
  EXPECT_EQ(scan.count, 2);
  EXPECT_EQ(numbers[0], 2147483647);
  EXPECT_EQ(numbers[1], 8);
}

}  // namespace

// The block path's tokenizer of a label line that must hold exactly `count` numbers: it takes
// the line whole, or leaves it (nullptr) to the plain scan, and never takes a line the plain scan
// would not.
struct TakeRowCase {
  const char* name;
  std::string line;  // without its line feed
  int32_t count;
  bool taken;
};

const TakeRowCase kTakeRowCases[] = {
    {"OneDigitRun", "1 2 3 4 5 6 7 8 9 0", 10, true},
    {"MixedWidths", "1 22 3 4 5 6 7 8 999 1 2 3", 12, true},
    {"BlankAtEnd", "1 2 3 4 5 6 7 8 9 \t\r", 9, true},
    {"OtherSpaceInRun", "1 2 3\t4 5 6 7 8 9", 9, true},
    {"Fewer", "1 2 3 4 5 6 7 8", 9, false},
    {"More", "1 2 3 4 5 6 7 8 9 1", 9, false},
    {"MoreAfterARunOfFour", "1 2 3 4 5 6", 5, false},
    {"ColonInRun", "1 2 3 4 5 : 7 8 9 1", 10, false},
    {"SlashInRun", "1 2 / 4 5 6 7 8 9 1", 10, false},
    {"QuestionAfterDigitInRun", "1 2 3 4 5 6?7 8 9 1", 10, false},
    {"LongNumber", "1 2 3 4 99999999999 6", 6, false},
    {"EveryWidth",
     "5 17 204 3010 47777 123456 7654321 87654321 987654321 1999999999 2147483647 0000007 "
     "00000008 0000000009 12",
     15, true},
    {"WidthsBeforeOtherBlanks", "1\t22\r333\v4444\f55555  666666 \t7777777\r", 7, true},
    {"SevenDigitsAtLineEnd", "1 1234567", 2, true},
    {"SpaceThenOtherBlanks", "10 \t20  30 \r40 \v5", 5, true},
    {"TooBig", "1 2147483648", 2, false},
    {"ElevenDigitsWithLeadingZeros", "1 00000000001", 2, false},
    {"SignAfterNumber", "1 123-4", 2, false},
    {"DotInNumber", "1 12.5", 2, false},
};

void PrintTo(const TakeRowCase& c, std::ostream* os) {
  *os << c.name;
}

class TakeRowLine : public testing::TestWithParam<TakeRowCase> {};

TEST_P(TakeRowLine, TakesExactlyTheLinesOfCountNumbers) {
  const TakeRowCase& c = GetParam();
  // Digits after the line feed: a read past the line's end would take them.
  const std::string buffer = c.line + "\n" + "12345678";
  const char* const end = buffer.data() + c.line.size();
  std::vector<int32_t> numbers(static_cast<size_t>(c.count) + 4, -1);
  const char* const next = TakeRow(buffer.data(), end, numbers.data(), c.count);
  EXPECT_EQ(next != nullptr, c.taken);
  if (next == nullptr) return;
  EXPECT_EQ(next, end + 1);
  std::vector<int32_t> plain;
  ParseNumbers(c.line, plain);
  numbers.resize(static_cast<size_t>(c.count));
  EXPECT_EQ(numbers, plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeRowLine, testing::ValuesIn(kTakeRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two label lines read side by side: taken together when both are plainly `count` numbers and
// the second ends before the reader's stop byte, with the numbers the plain scan finds; left to
// the one-line path otherwise.
struct TwoRowsCase {
  const char* name;
  std::string a, b;  // without their line feeds
  int32_t count;
  bool taken;
  bool bEndsAtStopByte = false;  // B's line feed is the stop byte, not a line feed of the data
};

const TwoRowsCase kTwoRowsCases[] = {
    {"EveryWidth",
     "5 17 204 3010 47777 123456 7654321 87654321 987654321 1999999999 2147483647 0000007",
     "2147483647 1999999999 987654321 87654321 7654321 123456 47777 3010 204 17 5 00000008", 12,
     true},
    {"OtherBlanks", " 10\t20  30 \r40 \v", "1 2\f3 4\r", 4, true},
    {"AHasFewer", "10 20 30", "1 2 3 4", 4, false},
    {"BHasMore", "10 20 30 40", "1 2 3 4 5", 4, false},
    {"BadByteInB", "10 20 30 40", "1 2 x 4", 4, false},
    {"SignInA", "10 -20 30 40", "1 2 3 4", 4, false},
    {"TooBigInA", "10 2147483648 30 40", "1 2 3 4", 4, false},
    {"ElevenDigitsInB", "10 20 30 40", "1 00000000002 3 4", 4, false},
    {"BRunsIntoTheStopByte", "10 20 30 40", "1 2 3 4", 4, false, true},
};

void PrintTo(const TwoRowsCase& c, std::ostream* os) {
  *os << c.name;
}

class TakeTwoRowsLines : public testing::TestWithParam<TwoRowsCase> {};

TEST_P(TakeTwoRowsLines, TakesBothLinesOrNeither) {
  const TwoRowsCase& c = GetParam();
  // The data, the stop byte, then digits where word-at-a-time reads past the stop byte reach:
  // they must change nothing.
  std::string buffer = c.a + "\n" + c.b + "\n";
  if (!c.bEndsAtStopByte) buffer += "\n";
  const size_t stop = buffer.size() - 1;
  buffer += "12345678";
  const char* a = buffer.data();
  const char* b = buffer.data() + c.a.size() + 1;
  const auto count = static_cast<size_t>(c.count);
  std::vector<int32_t> outA(count, -1), outB(count, -1);
  const bool taken = TakeTwoRows(a, b, buffer.data() + stop, outA.data(), outB.data(), c.count);
  EXPECT_EQ(taken, c.taken);
  if (!taken) return;
  EXPECT_EQ(a, buffer.data() + c.a.size() + 1);
  EXPECT_EQ(b, buffer.data() + c.a.size() + 1 + c.b.size() + 1);
  std::vector<int32_t> plainA, plainB;
  ParseNumbers(c.a, plainA);
  ParseNumbers(c.b, plainB);
  EXPECT_EQ(outA, plainA);
  EXPECT_EQ(outB, plainB);
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeTwoRowsLines, testing::ValuesIn(kTwoRowsCases),
                         [](const auto& info) { return std::string(info.param.name); });
