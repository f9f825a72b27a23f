// What the tools show of a verdict: printable, bounded text, and the default scores.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "verdict/score.h"
#include "verdict/shown.h"

namespace {

TEST(Printable, EscapesEveryByteThatIsNotPlainAscii) {
  struct Case {
    std::string text;
    size_t limit;
    std::string shown;
  };
  const Case cases[] = {
      {"abc XYZ ~!", 300, "abc XYZ ~!"},
      {std::string("a\0b", 3), 300, "a\\x00b"},
      {"\x01\x7f\x80\xff\t\r\n", 300, "\\x01\\x7F\\x80\\xFF\\x09\\x0D\\x0A"},
      {"back\\slash", 300, "back\\\\slash"},
      {"abcdef", 4, "abcd [...]"},
      {"abcd", 4, "abcd"},
      {"\xff\xff\xff", 2, "\\xFF\\xFF [...]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string shown = Printable(c.text, c.limit);
    EXPECT_EQ(shown, c.shown);
    for (char b : shown) EXPECT_TRUE(b >= 0x20 && b < 0x7f);
  }
}

TEST(ShownFirstLine, IsTheReportsFirstLineCutAtNulAndBounded) {
  const std::string input = "Terasovje\n1\n\n1\n1 1\n1\n1\n1 1 1\n";
  const std::string quoted = std::string("\x01\x7f\x80\xff", 4) + std::string(1, '\0') + "after";
  const struct {
    std::string submission;
    std::string line;
    std::string verdict;
  } cases[] = {
      {"123456\nTerasovje\n1\n1\n", "OK", "OK"},
      {"123456\nTerasovje\n" + quoted + "\n",
       "Napaka [Vzm38Terasovje:262]: v 3. vrstici bi "
       "morala biti stevilka testnega primera, ne pa "
       "\"\\x01\\x7F\\x80\\xFF",
       "262"},
      {"123456\nTerasovje\n" + std::string(5000, 'x') + "\n",
       ("Napaka [Vzm38Terasovje:262]: v 3. vrstici bi morala biti stevilka testnega primera, ne "
        "pa \"" +
        std::string(5000, 'x'))
               .substr(0, kShownBytes) +
           std::string(kCutMark),
       "262"},
  };
  for (const auto& c : cases) {
    ScratchFile in(input), sub(c.submission);
    const Evaluation e = Evaluate(in.path.c_str(), sub.path.c_str(), ShownOptions());
    EXPECT_EQ(ShownFirstLine(e), c.line);
    EXPECT_EQ(VerdictName(e), c.verdict);
    // The shown line is the evaluator's own first line, made printable and cut.
    const std::string report = ReportOf(input, c.submission);
    EXPECT_EQ(Printable(report.substr(0, report.find('\n'))), c.line);
  }
}

TEST(Score, FewestBoxesPerTestCaseAgainstTheReference) {
  const std::vector<ResultEntry> results = {{2, 9}, {1, 5}, {2, 6}, {2, 7}};
  const auto fewest = FewestBoxes(results, 3);
  ASSERT_EQ(fewest.size(), 3U);
  EXPECT_EQ(fewest[0], 5);
  EXPECT_EQ(fewest[1], 6);
  EXPECT_FALSE(fewest[2].has_value());

  struct Case {
    std::optional<int64_t> boxes, reference;
    double score;
  };
  const Case cases[] = {
      {std::nullopt, 4, 0.0}, {4, 4, 1.0}, {3, 4, 1.0},     {8, 4, 0.5},
      {6, std::nullopt, 1.0}, {0, 0, 1.0}, {3, 1, 1.0 / 3},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(CaseScore(c.boxes, c.reference), c.score);

  EXPECT_DOUBLE_EQ(MeanScore(fewest, {5, 3, 1}), (1.0 + 0.5 + 0.0) / 3);
  EXPECT_DOUBLE_EQ(MeanScore(fewest, {}), 2.0 / 3);
}

TEST(Score, FormatsAsJudgeSystemsReadIt) {
  EXPECT_EQ(FormatScore(1.0), "1.0");
  EXPECT_EQ(FormatScore(0.0), "0.0");
  EXPECT_EQ(FormatScore(0.5), "0.5");
  EXPECT_EQ(FormatScore(2.0 / 3), "0.6666666666666666");
  EXPECT_EQ(std::stod(FormatScore(2.0 / 3)), 2.0 / 3);
}

}  // namespace
