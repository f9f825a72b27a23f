// vzm-output-visualizer input_file answer_file feedback_dir [args] < submission
//
// A problem package's output visualizer, called as the judge system calls the output
// validator: it evaluates the submission on standard input against input_file (answer_file and
// further arguments are not needed) and writes teamimage.svg and judgeimage.svg (the same
// picture, see view/image.h) into feedback_dir.
// Exit codes: 0 once both images are written, whatever the verdict; 2 for a usage error, an
// input file that cannot be opened, or an image that cannot be written (one line on standard
// error). A judge system may run it in another folder than the one its paths are relative to
// (BAPCtools runs it in the feedback folder): the message then names the path and the working
// folder.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "input/line_reader.h"
#include "platform/files.h"
#include "platform/process.h"
#include "run/evaluate.h"
#include "steps/steps.h"
#include "verdict/shown.h"
#include "verdict/whole_file.h"
#include "version/version.h"
#include "view/image.h"
#include "view/page.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: vzm-output-visualizer input_file answer_file feedback_dir [args] < submission";

int Error(const std::string& message) {
  std::fprintf(stderr, "vzm-output-visualizer: %s\n", message.c_str());
  return 2;
}

bool WriteFile(const std::string& path, const std::string& bytes, std::string& error) {
  const FileWrite write = WriteWholeFile(path, bytes);
  if (write.error == 0) return true;
  error = path + (write.created ? ": cannot be written: " : ": cannot be created: ") +
          std::strerror(write.error);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Utf8Arguments(argc, argv);
  if (!ChooseSteps("vzm-output-visualizer"))
    return 2;  // VZM_STEPS names a step set this processor lacks
  BinaryStandardStreams();
  if (argc >= 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::printf("%s\n\n%s\n", kUsage.data(),
                "Evaluates the submission on standard input against input_file and writes\n"
                "teamimage.svg and judgeimage.svg (the verdict line and the entry's layers,\n"
                "the failure marked) into feedback_dir. Exit code 0 whatever the verdict.");
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::fputs(VersionLine("vzm-output-visualizer").c_str(), stdout);
    return 0;
  }
  if (argc < 4) return Error(std::string(kUsage.substr(7)) + " (three arguments needed)");
  const std::string input = argv[1], feedback = argv[3];
  const int probe = OpenForReading(input.c_str());
  if (probe < 0) {
    const int error = errno;
    std::string message = "judge error: the input file \"" + Printable(input) +
                          "\" cannot be opened: " + std::strerror(error);
    if (!PathFromUtf8(input).is_absolute()) {
      std::error_code failed;
      const std::filesystem::path folder = std::filesystem::current_path(failed);
      message += "; the working folder is ";
      message += failed ? "unknown" : "\"" + Printable(Utf8FromPath(folder)) + "\"";
      message += ": pass absolute paths";
    }
    return Error(message);
  }
  CloseFile(probe);

  const EvalOptions options = PageOptions(0);
  std::vector<TestCase> testCases;
  Evaluation evaluation;
  if (LoadTask(input.c_str(), testCases, evaluation, options)) {
    try {
      LineReader submission;
      AttachLineReader(submission, StandardInput());
      SetQuoteLimit(submission, options.quoteLimit);
      evaluation = EvaluateSubmission(testCases, submission, options);
    } catch (...) {  // no memory for the read buffer
      evaluation = Evaluation{};
      evaluation.stage = Stage::kHeader;
      evaluation.verdict = Verdict::kUnexpected;
    }
  }
  const std::string image = RenderImage(testCases, evaluation);
  std::string error;
  for (const char* name : {"/teamimage.svg", "/judgeimage.svg"}) {
    if (!WriteFile(feedback + name, image, error)) return Error(error);
  }
  return 0;
}
