// The structured outcome of an evaluation: for each kind of failed check, where the run stood
// and what the check itself saw (the cell, the row, the group with its range, the box), and
// the labels of the entry kept for drawing.
#include "run/evaluate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Test case 1: w = 3, h = 2, heights 1 2 2 / 0 2 1, sizes 1 1 1 and 1 2 2 (also 2 1 2).
// Test case 2: w = 2, h = 2, heights all 3, size 2 2 3.
const std::string kInput =
    "Terasovje\n2\n\n1\n3 2\n1 2 2\n0 2 1\n2\n1 1 1\n1 2 2\n\n2\n2 2\n3 3\n3 3\n1\n2 2 3\n";
const std::string kHeader = "123456\nTerasovje\n";
const std::string kEntry2 = "2\n7 7\n7 7\n7 7\n7 7\n7 7\n7 7\n";  // lines 3..9 when first

using Kind = FailureSite::Kind;

struct SiteCase {
  const char* name;
  std::string input;
  std::string submission;
  int32_t code;
  Stage stage;
  int64_t line;         // the line in question
  std::string excerpt;  // of that line
  Kind kind;
  std::vector<int32_t> where;  // kCell: x y z height; kRow: y z; kGroup, kBox: label x y z
                               // x0 x1 y0 y1 z0 z1
  int64_t count = 0;
  std::string bytes = {};
};

const SiteCase kCases[] = {
    {"InputVolume",
     "Terasovje\n1\n\n1\n2 1\n5 1000000\n1\n1 1 1\n",
     kHeader,
     116,
     Stage::kInput,
     6,
     "5 1000000",
     Kind::kNone,
     {}},
    {"InputBadByte",
     "Terasovje\n1\n\n1\n1 1\n1\n1\n1 1 x\n",
     kHeader,
     58,
     Stage::kInput,
     8,
     "1 1 x",
     Kind::kNone,
     {},
     0,
     "x"},
    {"HeaderLength",
     kInput,
     "12345\nTerasovje\n",
     250,
     Stage::kHeader,
     1,
     "12345",
     Kind::kNone,
     {}},
    {"HeaderMissingTaskName", kInput, "123456\n", 253, Stage::kHeader, 2, "", Kind::kNone, {}},
    {"EntryLineNotANumber",
     kInput,
     kHeader + kEntry2 + "\nx3\n",
     262,
     Stage::kEntryLine,
     11,
     "x3",
     Kind::kNone,
     {}},
    {"EntryLineUnknownTest",
     kInput,
     kHeader + "\r\n7 \r\n",
     264,
     Stage::kEntryLine,
     4,
     "7 ",
     Kind::kNone,
     {}},
    {"CellAir",
     kInput,
     kHeader + "1\n1 0 3\n",
     184,
     Stage::kEntry,
     4,
     "1 0 3",
     Kind::kCell,
     {1, 0, 0, 2}},
    {"CellAboveSurface",
     kInput,
     kHeader + "1\n1 2 3\n5 2 4\n",
     185,
     Stage::kEntry,
     5,
     "5 2 4",
     Kind::kCell,
     {0, 1, 0, 0}},
    {"RowCount",
     kInput,
     kHeader + "1\n1 2 3\n0 2\n",
     180,
     Stage::kEntry,
     5,
     "0 2",
     Kind::kRow,
     {1, 0},
     2},
    {"RowMissing",
     kInput,
     kHeader + "1\n1 2 3\n0 2 4\n0 2 3\n",
     178,
     Stage::kEntry,
     7,
     "",
     Kind::kRow,
     {1, 1}},
    {"RowBadByte",
     kInput,
     kHeader + "1\n1 2 3\n0 2 4\n0 2 \x01\n",
     58,
     Stage::kEntry,
     6,
     "0 2 \x01",
     Kind::kRow,
     {0, 1},
     0,
     "\x01"},
    {"RowNumberTooBig",
     kInput,
     kHeader + kEntry2 + "1\n1 2 3\n0 2 4\n0 2 0099999999999\n",
     64,
     Stage::kEntry,
     13,
     "0 2 0099999999999",
     Kind::kRow,
     {0, 1},
     0,
     "9999999999"},
    {"GroupNotSolid",
     kInput,
     kHeader + "1\n1 2 2\n0 2 4\n0 2 2\n0 2 0\n",
     215,
     Stage::kEntry,
     7,
     "0 2 0",
     Kind::kGroup,
     {2, 1, 0, 0, 1, 2, 0, 1, 0, 1},
     6},
    {"BoxNotAllowed",
     kInput,
     kHeader + kEntry2 + "1\n1 2 3\n0 2 4\n0 2 3\n0 2 0\n",
     219,
     Stage::kEntry,
     14,
     "0 2 0",
     Kind::kBox,
     {3, 2, 0, 0, 2, 2, 0, 0, 0, 1},
     2},
};

void PrintTo(const SiteCase& c, std::ostream* out) {
  *out << c.name;
}

class Sites : public testing::TestWithParam<SiteCase> {};

TEST_P(Sites, FailureTellsWhereTheCheckFailed) {
  const SiteCase& c = GetParam();
  ScratchFile input(c.input), submission(c.submission);
  EvalOptions options;
  options.excerpt = true;
  const Evaluation e = Evaluate(input.path.c_str(), submission.path.c_str(), options);
  ASSERT_EQ(e.verdict, Verdict::kFailed);
  ASSERT_TRUE(e.failure.has_value());
  EXPECT_EQ(e.failure->code, c.code) << e.failure->message;
  EXPECT_EQ(e.stage, c.stage);
  EXPECT_EQ(e.line, c.line);
  EXPECT_EQ(e.excerpt, c.excerpt);
  EXPECT_TRUE(e.results.empty());
  const FailureSite& s = e.failure->site;
  EXPECT_EQ(s.kind, c.kind);
  EXPECT_EQ(s.bytes, c.bytes);
  std::vector<int32_t> where;
  switch (s.kind) {
    case Kind::kNone:
      break;
    case Kind::kCell:
      where = {s.x, s.y, s.z, s.height};
      break;
    case Kind::kRow:
      where = {s.y, s.z};
      EXPECT_EQ(s.count, c.count);
      break;
    case Kind::kGroup:
    case Kind::kBox:
      where = {s.label, s.x, s.y, s.z, s.x0, s.x1, s.y0, s.y1, s.z0, s.z1};
      EXPECT_EQ(s.count, c.count);
      break;
  }
  EXPECT_EQ(where, c.where);
  // The report says the same as the site: it is the evaluator's own failure.
  EXPECT_EQ(ReportText(e), ReportOf(c.input, c.submission));
}

INSTANTIATE_TEST_SUITE_P(Cases, Sites, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SiteCase>& info) {
                           return std::string(info.param.name);
                         });

// The line in question is found again after the failure, wherever the reader's buffer stood:
// read back from a file through buffers of any size, or taken from a pipe's buffer.
TEST(Evaluate, ExcerptIsTheLineInQuestionWhateverTheBuffer) {
  const std::string longRow = "0 2 " + std::string(40, ' ') + "4";
  const struct {
    std::string submission;
    int32_t code;
    std::string excerpt;
  } cases[] = {
      {kHeader + "1\n1 2 3\n" + longRow + " \x01 9\r\n", 58, longRow + " \x01 9"},
      {kHeader + "1\n1 2 3\n" + longRow + " 99999999999\n", 64, longRow + " 99999999999"},
      {kHeader + "1\n1 2 3\n" + longRow + " 5\n", 180, longRow + " 5"},
      {kHeader + "1\n1 2 3\n" + longRow, 178, ""},
      {kHeader + kEntry2 + "\n\n" + std::string(30, ' ') + "x", 262, std::string(30, ' ') + "x"},
      {"12345\r\nTerasovje\n", 250, "12345"},
  };
  ScratchFile input(kInput);
  std::vector<TestCase> testCases;
  Evaluation loaded;
  ASSERT_TRUE(LoadTask(input.path.c_str(), testCases, loaded));
  EvalOptions options;
  options.excerpt = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.excerpt);
    ScratchFile submission(c.submission);
    for (size_t capacity : {size_t{4}, size_t{7}, size_t{64}, kReadBufferSize}) {
      LineReader reader;
      OpenLineReader(reader, submission.path.c_str(), capacity);
      const Evaluation e = EvaluateSubmission(testCases, reader, options);
      ASSERT_EQ(e.verdict, Verdict::kFailed);
      EXPECT_EQ(e.failure->code, c.code);
      EXPECT_EQ(e.excerpt, c.excerpt) << "buffer of " << capacity;
    }
    FILE* source = popen(("cat " + submission.path).c_str(), "r");
    ASSERT_NE(source, nullptr);
    LineReader reader;
    AttachLineReader(reader, dup(fileno(source)));
    const Evaluation e = EvaluateSubmission(testCases, reader, options);
    pclose(source);
    EXPECT_EQ(e.excerpt, c.excerpt) << "from a pipe";
  }
}

// The group of a failed solid check is every cell the flood reached, in the order found.
TEST(Evaluate, GroupListsTheCellsTheFloodReached) {
  ScratchFile input(kInput), submission(kHeader + "1\n1 2 2\n0 2 4\n0 2 2\n0 2 0\n");
  const Evaluation e = Evaluate(input.path.c_str(), submission.path.c_str());
  ASSERT_EQ(e.verdict, Verdict::kFailed);
  std::vector<std::vector<int32_t>> group;  // x y z
  for (const Cell& c : e.failure->site.group) group.push_back({c.x, c.y, c.z});
  const std::vector<std::vector<int32_t>> expected = {{1, 0, 0}, {2, 0, 0}, {1, 1, 0},
                                                      {1, 0, 1}, {2, 0, 1}, {1, 1, 1}};
  EXPECT_EQ(group, expected);
}

TEST(Evaluate, ValidSubmissionGivesEveryEntryAndKeepsTheOneAskedFor) {
  ScratchFile input(kInput),
      submission(kHeader + kEntry2 + "\n1\n1 2 3\n0 2 4\n0 2 5\n0 2 0\n\n2\n" + kEntry2.substr(2));
  EvalOptions options;
  options.keepEntry = 2;
  options.keepFailedEntry = true;
  const Evaluation e = Evaluate(input.path.c_str(), submission.path.c_str(), options);
  ASSERT_EQ(e.verdict, Verdict::kOk);
  EXPECT_EQ(e.stage, Stage::kDone);
  ASSERT_EQ(e.results.size(), 3U);
  EXPECT_EQ(e.results[1].testNumber, 1);
  EXPECT_EQ(e.results[1].boxCount, 5);
  EXPECT_EQ(e.entries, 3);
  EXPECT_EQ(e.grid.entry, 2);
  EXPECT_EQ(e.grid.testNumber, 1);
  EXPECT_EQ(e.grid.rowsRead, 4);
  // The labels as written, not as the box check marked them.
  EXPECT_EQ(e.grid.labels, (std::vector<int32_t>{1, 2, 3, 0, 2, 4, 0, 2, 5, 0, 2, 0}));
}

// The failing entry keeps the rows it read; a failed entry line keeps the last entry read.
TEST(Evaluate, FailedEntryKeepsTheRowsReadAndNothingAfter) {
  struct Case {
    std::string entry;
    int64_t rowsRead;
    std::vector<int32_t> labels;
  };
  const Case cases[] = {
      // 184 on the first row: the row was read whole.
      {"1\n1 0 3\n9 9 9\n", 1, {1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // 180 on the second row: that row was not stored.
      {"1\n1 2 3\n0 2 4 5\n", 1, {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // 215 after every row.
      {"1\n1 2 2\n0 2 4\n0 2 2\n0 2 0\n", 4, {1, 2, 2, 0, 2, 4, 0, 2, 2, 0, 2, 0}},
      // 262 on the line after the entry: the entry, the last one read, is kept whole.
      {"1\n1 2 3\n0 2 4\n0 2 5\n0 2 0\n\nx\n", 4, {1, 2, 3, 0, 2, 4, 0, 2, 5, 0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ScratchFile input(kInput), submission(kHeader + kEntry2 + c.entry);
    EvalOptions options;
    options.keepFailedEntry = true;
    const Evaluation e = Evaluate(input.path.c_str(), submission.path.c_str(), options);
    ASSERT_EQ(e.verdict, Verdict::kFailed);
    EXPECT_EQ(e.entries, 2);
    EXPECT_EQ(e.entryLine, 10);
    EXPECT_EQ(e.grid.entry, 2);
    EXPECT_EQ(e.grid.rowsRead, c.rowsRead);
    EXPECT_EQ(e.grid.labels, c.labels);
  }
}

// A tool that shows a message cut anyway asks for quoted lines to be cut: the message starts as
// the evaluator's does and stays short, from a file and from a pipe, and the "%d" conversion of
// a line that is not kept whole still sees all of it.
TEST(Evaluate, QuoteLimitCutsQuotedLinesFromFilesAndPipes) {
  const std::string longLine = std::string(100000, ' ') + "x";
  const std::string full =
      "v 3. vrstici bi morala biti stevilka testnega primera, ne pa \"" + longLine + "\"";
  ScratchFile input(kInput), submission(kHeader + longLine + "\n");
  std::vector<TestCase> testCases;
  Evaluation loaded;
  ASSERT_TRUE(LoadTask(input.path.c_str(), testCases, loaded));
  for (bool pipe : {false, true}) {
    SCOPED_TRACE(pipe);
    LineReader reader;
    FILE* source = nullptr;
    if (pipe) {
      source = popen(("cat " + submission.path).c_str(), "r");
      ASSERT_NE(source, nullptr);
      AttachLineReader(reader, dup(fileno(source)));
    } else {
      OpenLineReader(reader, submission.path.c_str());
    }
    SetQuoteLimit(reader, 300);
    EvalOptions options;
    options.quoteLimit = 300;
    const Evaluation e = EvaluateSubmission(testCases, reader, options);
    ASSERT_EQ(e.verdict, Verdict::kFailed);
    EXPECT_EQ(e.failure->code, 262);
    const std::string& message = e.failure->message;
    EXPECT_LT(message.size(), 400U);
    EXPECT_EQ(message.substr(0, message.size() - 1), full.substr(0, message.size() - 1));
    EXPECT_LE(reader.textLimit, kTextPrefix);
    if (source != nullptr) pclose(source);  // cat has written everything: the line was read
  }
  // Spaces, then the number, far beyond what a pipe's reader keeps: still test case 1.
  ScratchFile spaced(kHeader + std::string(50000, ' ') + "1\n1 2 3\n0 2 4\n0 2 5\n0 2 0\n");
  FILE* source = popen(("cat " + spaced.path).c_str(), "r");
  ASSERT_NE(source, nullptr);
  LineReader reader;
  AttachLineReader(reader, dup(fileno(source)));
  SetQuoteLimit(reader, 300);
  const Evaluation e = EvaluateSubmission(testCases, reader);
  pclose(source);
  ASSERT_EQ(e.verdict, Verdict::kOk) << ReportText(e);
  EXPECT_EQ(e.results[0].boxCount, 5);
}

}  // namespace
