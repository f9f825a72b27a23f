#include "judge/input_validator.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "input/line_reader.h"
#include "input/test_case.h"
#include "platform/files.h"
#include "run/evaluate.h"
#include "verdict/shown.h"

namespace {

constexpr const char* kUsage =
    "Usage: vzm-input-validator < input_file\n"
    "\n"
    "Input validator of the problem package format (DOMjudge, Kattis, BAPCtools) for the task\n"
    "Terasovje: the evaluator's own input reader, with every one of its checks.\n"
    "\n"
    "Exit 42: the input file is valid.\n"
    "Exit 43: it is not; the failure line on standard output.\n"
    "Exit 1: the evaluator itself failed, or an argument other than --help was given.\n";

constexpr const char* kProgram = "vzm-input-validator";

int Validate(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '\0') continue;  // an empty flag string, split
    std::fprintf(stderr, "%s: unknown argument \"%s\" (see --help)\n", kProgram,
                 Printable(argv[i]).c_str());
    return 1;
  }

  LineReader input;
  AttachLineReader(input, StandardInput());
  SetQuoteLimit(input, ShownOptions().quoteLimit);
  std::vector<TestCase> testCases;
  Evaluation evaluation;
  if (LoadTask(input, testCases, evaluation)) return 42;
  std::fputs((ShownFirstLine(evaluation) + "\n").c_str(), stdout);
  return evaluation.verdict == Verdict::kFailed ? 43 : 1;
}

}  // namespace

int InputValidatorMain(int argc, char** argv) {
  try {
    return Validate(argc, argv);
  } catch (const std::exception& error) {  // no memory for the read buffer
    std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
    return 1;
  }
}
