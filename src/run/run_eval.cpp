#include "run/run_eval.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check/check_boxes.h"
#include "check/solution.h"
#include "input/input_file.h"
#include "input/line_reader.h"
#include "input/scan_int.h"
#include "run/fail.h"
#include "run/report.h"

namespace {

constexpr const char* kUsage = "Uporaba: Vzm38Terasovje eval input.txt submission.txt report.txt\n";

// Reads the submission and evaluates every entry in it, appending one result per entry.
void EvaluateSubmission(const char* path, const std::vector<TestCase>& testCases,
                        std::vector<ResultEntry>& results) {
  LineReader submission;
  OpenLineReader(submission, path);

  TextLine text;
  if (!ReadTextLine(submission, text)) Fail("manjka stevilka tekmovalca", 249);
  if (text.length != 6) Fail("stevilka tekmovalca bi morala imeti 6 stevk", 250);
  if (!ScanLineInt(submission, text)) {
    Fail(QuoteText(submission, text, "v prvi vrstici bi morala biti stevilka tekmovalca, ne pa \"",
                   "\""),
         252);
  }
  if (!ReadTextLine(submission, text)) Fail("manjka druga vrstica", 253);
  if (text.length != static_cast<int64_t>(kTaskName.size()) || text.text != kTaskName) {
    Fail(QuoteText(submission, text,
                   "v drugi vrstici bi moral biti niz \"" + std::string(kTaskName) + "\", ne pa \"",
                   "\""),
         254);
  }

  int64_t line = 2;
  while (ReadTextLine(submission, text)) {
    ++line;
    if (text.length == 0) continue;
    std::optional<int32_t> number = ScanLineInt(submission, text);
    if (!number) {
      Fail(QuoteText(submission, text,
                     "v " + IntToStr(line) +
                         ". vrstici bi morala biti stevilka testnega primera, ne pa \"",
                     "\""),
           262);
    }
    // Block i of the input carries the number i, so the first record with the number is i - 1.
    if (*number < 1 || static_cast<size_t>(*number) > testCases.size()) {
      Fail("v " + IntToStr(line) +
               ". vrstici se pojavlja neveljavna stevilka testnega primera: " + IntToStr(*number),
           264);
    }
    const TestCase& testCase = testCases[static_cast<size_t>(*number) - 1];
    Solution solution;
    ReadSolution(solution, submission, line, *number, testCase);
    CheckBoxes(solution);
    results.push_back(ResultEntry{*number, solution.boxCount});
  }
}

}  // namespace

int RunEval(int argc, char** argv) {
  if (argc < 5) {
    std::fputs(kUsage, stdout);
    return 1;
  }
  const char* inputPath = argv[2];
  const char* submissionPath = argv[3];
  ReportFile report;
  if (!CreateReport(report, argv[4], {inputPath, submissionPath})) {
    std::fprintf(stderr, "Vzm38Terasovje: %s\n", report.error.c_str());
    return 2;
  }

  try {
    std::vector<ResultEntry> results;
    {
      std::vector<TestCase> testCases;
      ReadInputFile(inputPath, testCases);
      EvaluateSubmission(submissionPath, testCases, results);
    }
    WriteSuccess(report, results);
  } catch (const EAssertion& failure) {  // no copy: the message may quote a huge line
    WriteFailure(report, failure);
  } catch (...) {
    WriteUnexpected(report);
  }

  if (!CloseReport(report)) {
    std::fprintf(stderr, "Vzm38Terasovje: %s\n", report.error.c_str());
    return 2;
  }
  return 0;
}

int Main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "eval") == 0) return RunEval(argc, argv);
  std::fputs(kUsage, stdout);
  return 0;
}
