// The batch's library: output names, contestant numbers, rows of every kind, the worker pool's
// order, and scoring with ranking.
#include "batch/batch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Test case 1: w = 3, h = 2, heights 1 2 2 / 0 2 1, sizes 1 1 1 and 1 2 2 (8 cells: 8 unit
// boxes, or 5 with one 1 x 2 x 2 box). Test case 2: 2 x 2 of height 3, one size 2 2 3.
const std::string kInput =
    "Terasovje\n2\n\n1\n3 2\n1 2 2\n0 2 1\n2\n1 1 1\n1 2 2\n\n2\n2 2\n3 3\n3 3\n1\n2 2 3\n";
const std::string kFive = "1\n1 2 3\n0 2 4\n0 2 5\n0 2 0\n";
const std::string kEight = "1\n1 2 3\n0 4 5\n0 6 7\n0 8 0\n";
const std::string kOne = "2\n7 7\n7 7\n7 7\n7 7\n7 7\n7 7\n";
const std::string kBadSize = "1\n1 2 3\n0 2 4\n0 2 3\n0 2 0\n";  // label 3 is 1 x 1 x 2

class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/batch_test_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  std::vector<TestCase> Load() {
    std::vector<TestCase> testCases;
    Evaluation evaluation;
    EXPECT_TRUE(LoadTask(Write("input.txt", kInput).c_str(), testCases, evaluation));
    return testCases;
  }

  fs::path dir;
};

TEST(OutputNames, DistinctForEveryPath) {
  struct Case {
    std::vector<std::string> paths;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{"a/x.txt", "b/y.txt"}, {"x.txt", "y.txt"}},
      {{"a/x", "b/x", "c/x"}, {"x", "x~2", "x~3"}},
      // a later file's own name is never taken by an earlier duplicate
      {{"a/x", "b/x", "c/x~2"}, {"x", "x~3", "x~2"}},
      {{"x", "x"}, {"x", "x~2"}},
      {{"dir/", "..", "/"}, {"_", "_~2", "_~3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(OutputNames(c.paths), c.names) << c.paths[0];
}

TEST_F(Folder, ContestantNumberIsTheFirstLineShown) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"123456\nTerasovje\n", "123456"},
      {"123456\r\nTerasovje\n", "123456"},
      {"12\r34\t\\\n", "12\\x0D34\\x09\\\\"},
      {std::string("1\0002", 3) + "\n", "1\\x002"},
      {"", ""},
      {"no line end", "no line end"},
      {std::string(40, '7') + "\r\n", std::string(40, '7')},
      {std::string(41, '7') + "\n", std::string(40, '7') + " [...]"},
      {std::string(40, '7') + "\r", std::string(40, '7') + " [...]"},
      {std::string(5000, '7'), std::string(40, '7') + " [...]"},
  };
  for (const Case& c : cases) {
    const int fd = open(Write("s.txt", c.bytes).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ContestantNumber(fd), c.shown) << c.bytes.substr(0, 20);
    close(fd);
  }
}

TEST_F(Folder, RowOfEveryKind) {
  const std::vector<TestCase> testCases = Load();
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file at all
    RowKind kind;
    std::string verdict;
    std::string failure;
    std::vector<std::optional<int64_t>> boxes;
  };
  const Case cases[] = {
      {"valid", "123456\nTerasovje\n" + kEight + kOne + kFive, RowKind::kOk, "OK", "", {5, 1}},
      {"unanswered", "123456\nTerasovje\n" + kEight, RowKind::kOk, "OK", "", {8, std::nullopt}},
      {"failing",
       "123456\nTerasovje\n" + kBadSize,
       RowKind::kFailed,
       "219",
       "Napaka [Vzm38Terasovje:219]: kvader s stevilko 3 na [3..3, 1..1, 1..2] je neveljavne "
       "oblike 1 * 1 * 2.",
       {}},
      {"empty",
       "\n",
       RowKind::kFailed,
       "250",
       "Napaka [Vzm38Terasovje:250]: stevilka tekmovalca bi morala imeti 6 stevk",
       {}},
      {"missing",
       "",
       RowKind::kUnreadable,
       "unreadable",
       "cannot open the file: No such file or directory",
       {}},
  };
  for (const Case& c : cases) {
    const std::string path = c.bytes.empty() ? (dir / c.name).string() : Write(c.name, c.bytes);
    int used = 0;
    std::string report;
    const Row row = EvaluateRow(testCases, path, {}, [&](const Evaluation& e, Row&) {
      ++used;
      report = ReportText(e);
    });
    EXPECT_EQ(row.file, path);
    EXPECT_EQ(row.kind, c.kind) << c.name;
    EXPECT_EQ(row.verdict, c.verdict) << c.name;
    EXPECT_EQ(row.failure, c.failure) << c.name;
    EXPECT_EQ(row.boxes, c.boxes) << c.name;
    EXPECT_EQ(row.contestant, c.bytes.empty() ? "" : c.bytes.substr(0, c.bytes.find('\n')));
    EXPECT_EQ(used, 1) << c.name;
    // The evaluation handed on is the evaluator's, also for a file it cannot open.
    EXPECT_EQ(report, ReportText(EvaluateSubmission(testCases, path.c_str()))) << c.name;
  }
  const Row folder = EvaluateRow(testCases, dir.string(), {});
  EXPECT_EQ(folder.verdict, "unreadable");
  EXPECT_EQ(folder.failure, "cannot open the file: it is a folder");
}

TEST_F(Folder, FoldersExpandToTheirRegularFilesInNameOrder) {
  Write("subs/b", "");
  Write("subs/a", "");
  Write("subs/inner/c", "");
  fs::create_symlink(dir / "subs/a", dir / "subs/link");
  const std::string subs = (dir / "subs").string();
  const std::vector<std::string> expected = {"x", subs + "/a", subs + "/b", subs + "/link",
                                             subs + "/a"};
  EXPECT_EQ(ExpandSubmissions({"x", subs, subs + "/a"}), expected);
  EXPECT_EQ(ExpandSubmissions({subs + "/"})[0], subs + "/a");
}

TEST_F(Folder, WorkersKeepTheOrderOfThePaths) {
  const std::vector<TestCase> testCases = Load();
  std::vector<std::string> paths;
  for (int i = 0; i < 12; ++i) {
    std::string body = "12345" + std::to_string(i % 10) + "\nTerasovje\n";
    if (i % 3 == 0) body += kFive;
    if (i % 3 == 1) body += kEight + kOne;
    if (i % 3 == 2) body += kBadSize;
    paths.push_back(Write("s" + std::to_string(i), body));
  }
  paths.push_back((dir / "none").string());
  std::vector<std::vector<Row>> runs;
  for (size_t jobs : {1, 3, 40}) {
    std::vector<int> used(paths.size(), 0);
    size_t lastDone = 0;
    runs.push_back(EvaluateAll(
        testCases, paths, {}, jobs, [&](size_t i, const Evaluation&, Row&) { ++used[i]; },
        [&](size_t done, size_t total) {
          EXPECT_GE(done, lastDone);
          EXPECT_EQ(total, paths.size());
          lastDone = done;
        }));
    EXPECT_EQ(lastDone, paths.size());
    EXPECT_EQ(used, std::vector<int>(paths.size(), 1));
  }
  for (const auto& rows : runs) {
    ASSERT_EQ(rows.size(), paths.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row alone = EvaluateRow(testCases, paths[i], {});
      EXPECT_EQ(rows[i].file, paths[i]);
      EXPECT_EQ(rows[i].verdict, alone.verdict);
      EXPECT_EQ(rows[i].boxes, alone.boxes);
      EXPECT_EQ(rows[i].contestant, alone.contestant);
    }
  }
}

Row Valid(std::string file, std::vector<std::optional<int64_t>> boxes) {
  Row row;
  row.file = std::move(file);
  row.boxes = std::move(boxes);
  return row;
}

Row Failing(std::string file, RowKind kind) {
  Row row;
  row.file = std::move(file);
  row.kind = kind;
  return row;
}

TEST(Scores, RankedByTotalThenFile) {
  const auto none = std::nullopt;
  const std::vector<Row> rows = {
      Valid("e", {8, 10}),
      Valid("b", {4, none}),
      Valid("d", {4, 20}),
      Valid("g", {4, 20}),
      Failing("a", RowKind::kFailed),
      Valid("c", {5, 10}),
      Failing("f", RowKind::kUnreadable),
  };
  struct Expected {
    std::string file;
    std::vector<double> scores;
    int64_t rank;
  };
  struct Case {
    std::vector<std::optional<int64_t>> reference;
    std::vector<Expected> ranked;
  };
  const Case cases[] = {
      // The batch's best: 4 and 10. Totals 1.8, then three of 1.5 sharing rank 2.
      {BatchReference(rows, 2),
       {{"c", {0.8, 1}, 1},
        {"d", {1, 0.5}, 2},
        {"e", {0.5, 1}, 2},
        {"g", {1, 0.5}, 2},
        {"b", {1, 0}, 5},
        {"a", {0, 0}, 6},
        {"f", {0, 0}, 6}}},
      // A reference file with 5 for test case 1 and no answer for test case 2 (the batch's 10).
      {Completed({5, none}, BatchReference(rows, 2)),
       {{"c", {1, 1}, 1},
        {"e", {0.625, 1}, 2},
        {"d", {1, 0.5}, 3},
        {"g", {1, 0.5}, 3},
        {"b", {1, 0}, 5},
        {"a", {0, 0}, 6},
        {"f", {0, 0}, 6}}},
  };
  EXPECT_EQ(BatchReference(rows, 2), (std::vector<std::optional<int64_t>>{4, 10}));
  EXPECT_EQ(Completed({5, none}, {4, 10}), (std::vector<std::optional<int64_t>>{5, 10}));
  for (const Case& c : cases) {
    std::vector<Row> ranked = rows;
    ScoreAndRank(ranked, c.reference);
    ASSERT_EQ(ranked.size(), c.ranked.size());
    for (size_t i = 0; i < ranked.size(); ++i) {
      const Expected& e = c.ranked[i];
      EXPECT_EQ(ranked[i].file, e.file) << i;
      EXPECT_EQ(ranked[i].scores, e.scores) << e.file;
      EXPECT_EQ(ranked[i].total, e.scores[0] + e.scores[1]) << e.file;
      EXPECT_EQ(ranked[i].rank, e.rank) << e.file;
    }
  }
}

}  // namespace
