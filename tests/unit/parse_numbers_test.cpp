#include "input/parse_numbers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "input/line_reader.h"
#include "step_sets.h"
#include "steps/steps.h"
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
    // Numbers parted by one space are read two at a time from sixteen bytes where the processor
    // can: every width, pairs of eight digits (seventeen bytes), and every kind of break.
    {"PairsOfEveryWidth",
     "1 22 333 4444 55555 666666 7777777 88888888 12345678 7 999999999 1000000000 5 6 0000042",
     {1, 22, 333, 4444, 55555, 666666, 7777777, 88888888, 12345678, 7, 999999999, 1000000000, 5, 6,
      42},
     ""},
    {"NumberGoingOnPastAPairsSixteenBytes",
     "1234567 123456789 5 6",
     {1234567, 123456789, 5, 6},
     ""},
    {"BadByteRightAfterAPair",
     "10 200 3000 40000 500000 6000000x 1 2 3 4",
     {10, 200, 3000, 40000, 500000, 6000000},
     "58: namesto stevke se pojavlja znak s kodo 120"},
    {"BadByteAfterAPairsSpace",
     "10 200 3000 40000 ;1 2 3 4 5 6 7 8",
     {10, 200, 3000, 40000},
     "58: namesto stevke se pojavlja znak s kodo 59"},
    {"TooBigAmongPairs",
     "12 345 6789 12345 2147483648 1 2 3 4",
     {12, 345, 6789, 12345},
     "64: stevilo 2147483648 je preveliko"},
    {"OtherBlanksAmongPairs",
     "11 22  33\t44 55 66\r77 88 99 1010 \r",
     {11, 22, 33, 44, 55, 66, 77, 88, 99, 1010},
     ""},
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

// Every table of the block path's line readers runs on the plain readers and on every step set
// this processor has (a reader's name: "plain" or the set's), which must answer exactly alike.
std::vector<std::string> Readers() {
  std::vector<std::string> readers{"plain"};
  for (const std::string& name : AllStepSetNames()) readers.push_back(name);
  return readers;
}

// The set a reader's name stands for (nullptr: the plain readers), the test skipped where this
// processor lacks it.
#define READER_STEPS(steps, reader)                                              \
  const Steps* const steps = (reader) == "plain" ? nullptr : StepsNamed(reader); \
  if ((reader) != "plain") SKIP_WITHOUT_STEPS(steps, reader)

class TakeRowLine : public testing::TestWithParam<std::tuple<TakeRowCase, std::string>> {};

TEST_P(TakeRowLine, TakesExactlyTheLinesOfCountNumbers) {
  const auto& [c, reader] = GetParam();
  READER_STEPS(steps, reader);
  // Digits after the line feed: a read past the line's end would take them.
  const std::string buffer = c.line + "\n" + "12345678";
  const char* const end = buffer.data() + c.line.size();
  std::vector<int32_t> numbers(static_cast<size_t>(c.count) + 4, -1);
  const char* const next = steps != nullptr
                               ? steps->takeRow(buffer.data(), end, numbers.data(), c.count)
                               : TakeRow(buffer.data(), end, numbers.data(), c.count);
  EXPECT_EQ(next != nullptr, c.taken);
  if (next == nullptr) return;
  EXPECT_EQ(next, end + 1);
  std::vector<int32_t> plain;
  ParseNumbers(c.line, plain);
  numbers.resize(static_cast<size_t>(c.count));
  EXPECT_EQ(numbers, plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeRowLine,
                         testing::Combine(testing::ValuesIn(kTakeRowCases),
                                          testing::ValuesIn(Readers())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  StepsTestName(std::get<1>(info.param));
                         });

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
    // Windows of fewer than eight numbers, which start plainly: the eight-number steps must
    // leave them alone.
    {"TenDigits",
     "1 1000000000 2147483647 1234567890 1999999999 1000000000 2147483647 1234567890 "
     "1999999999 1000000000 2147483647 1234567890",
     "2 1234567890 1999999999 1000000000 2147483647 1234567890 1999999999 1000000000 "
     "2147483647 1234567890 1999999999 1000000000",
     12, true},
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

class TakeTwoRowsLines : public testing::TestWithParam<std::tuple<TwoRowsCase, std::string>> {};

TEST_P(TakeTwoRowsLines, TakesBothLinesOrNeither) {
  const auto& [c, reader] = GetParam();
  READER_STEPS(steps, reader);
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
  const bool taken =
      steps == nullptr
          ? TakeTwoRows(a, b, buffer.data() + stop, outA.data(), outB.data(), c.count)
          : steps->takeTwoRows(a, b, buffer.data() + stop, outA.data(), outB.data(), c.count);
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

INSTANTIATE_TEST_SUITE_P(Cases, TakeTwoRowsLines,
                         testing::Combine(testing::ValuesIn(kTwoRowsCases),
                                          testing::ValuesIn(Readers())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  StepsTestName(std::get<1>(info.param));
                         });

// A label line as generators and hand-made files write it: `count` numbers of 1 to 11 digits
// (mostly up to eight, as labels are), mostly parted by one space; now and then another blank,
// two spaces, blanks at either end, a bad byte, or one number more or less. A `plain` line holds
// long runs of numbers of 1 to 7 digits parted by one space, with the same things now and then,
// but rarer.
std::string GeneratedLine(std::mt19937& rng, int32_t count, bool plain) {
  auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  // Where a line that is not plain has something odd at 1 in 100 numbers, a plain one has it at
  // 1 in 1000.
  auto rare = [&](int percent) { return static_cast<int>(rng() % (plain ? 1000 : 100)) < percent; };
  const int32_t written = chance(5) ? count + (chance(50) ? 1 : -1) : count;
  std::string line;
  if (chance(5)) line += chance(50) ? " " : "\t";
  for (int32_t i = 0; i < written; ++i) {
    if (i > 0) {
      line += rare(3) ? (chance(50) ? "\t" : "  ") : " ";
    }
    const int longest = plain ? 7 : 8;
    const int width =
        rare(4) ? 9 + static_cast<int>(rng() % 3) : 1 + static_cast<int>(rng() % longest);
    for (int k = 0; k < width; ++k) line += static_cast<char>('0' + rng() % 10);
    if (rare(1)) line += "-,.x\x80"[rng() % 5];
  }
  if (chance(5)) line += chance(50) ? " \r" : " ";
  return line;
}

// Each step set's readers against the plain ones on many generated lines, each pair of lines
// followed by 0 to 23 bytes before the reader's stop byte (the sixteen-byte windows end near
// it): the same answer, the same place after the line and the same numbers.
class StepSetRows : public testing::TestWithParam<std::string> {};

TEST_P(StepSetRows, AgreeWithThePlainReadersOnGeneratedLines) {
  const Steps* const steps = StepsNamed(GetParam());
  SKIP_WITHOUT_STEPS(steps, GetParam());
  std::mt19937 rng(20261217);
  for (int round = 0; round < 3000; ++round) {
    // Now and then lines long enough for the readers' 64-byte windows to follow one another, and
    // plain ones, which the two-line reader takes eight numbers at a time.
    const bool plain = round % 4 == 1;
    const auto count = static_cast<int32_t>(round % 8 < 2 ? 41 + rng() % 300 : 1 + rng() % 40);
    const std::string a = GeneratedLine(rng, count, plain);
    const std::string b = GeneratedLine(rng, count, plain);
    // Bytes of a following line before the stop byte (none: B's line feed is the stop byte).
    const size_t slack = rng() % 24;
    std::string buffer = a + "\n" + b + "\n" + std::string(slack, '7');
    if (slack > 0) buffer.back() = '\n';
    const size_t stop = buffer.size() - 1;
    buffer += "12345678";
    const char* const end = buffer.data() + stop;
    SCOPED_TRACE("A: [" + a + "] B: [" + b + "] slack " + std::to_string(slack));

    const auto size = static_cast<size_t>(count);
    std::vector<int32_t> scalar(size, -1);
    const char* const scalarNext = TakeRow(buffer.data(), end, scalar.data(), count);
    {
      SCOPED_TRACE("one line");
      std::vector<int32_t> wide(size, -1);
      const char* const wideNext = steps->takeRow(buffer.data(), end, wide.data(), count);
      ASSERT_EQ(wideNext, scalarNext);
      if (scalarNext != nullptr) {
        ASSERT_EQ(wide, scalar);
      }
    }

    std::vector<int32_t> scalarB(size, -1);
    const char* scalarA = buffer.data();
    const char* scalarBAt = buffer.data() + a.size() + 1;
    const bool scalarTaken =
        TakeTwoRows(scalarA, scalarBAt, end, scalar.data(), scalarB.data(), count);
    {
      SCOPED_TRACE("two lines");
      std::vector<int32_t> wideA(size, -1), wideB(size, -1);
      const char* wideAAt = buffer.data();
      const char* wideBAt = buffer.data() + a.size() + 1;
      const bool wideTaken =
          steps->takeTwoRows(wideAAt, wideBAt, end, wideA.data(), wideB.data(), count);
      ASSERT_EQ(wideTaken, scalarTaken);
      ASSERT_EQ(wideAAt, scalarA);
      ASSERT_EQ(wideBAt, scalarBAt);
      if (scalarTaken) {
        ASSERT_EQ(wideA, scalar);
        ASSERT_EQ(wideB, scalarB);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, StepSetRows, testing::ValuesIn(AllStepSetNames()),
                         [](const auto& info) { return StepsTestName(info.param); });
