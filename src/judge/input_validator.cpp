#include "judge/input_validator.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "input/line_reader.h"
#include "input/test_case.h"
#include "judge/canonical_input.h"
#include "platform/files.h"
#include "run/evaluate.h"
#include "verdict/shown.h"

namespace {

constexpr const char* kUsage =
    "Usage: vzm-input-validator [--lenient] < input_file\n"
    "\n"
    "Input validator of the problem package format (DOMjudge, Kattis, BAPCtools) for the task\n"
    "Terasovje: the evaluator's own input reader, with every one of its checks, then the\n"
    "canonical form: every line ends with a line feed (LF only, the last line too), numbers\n"
    "without a sign or a leading zero, exactly one space between numbers, no white space at a\n"
    "line's start or end, empty separator lines only where the format has them, nothing after\n"
    "the last test case.\n"
    "\n"
    "  --lenient  accept every file the evaluator accepts (skip the canonical form)\n"
    "  --version  print the program's version and exit (as its only argument)\n"
    "\n"
    "Other arguments are ignored (judge systems add their own).\n"
    "Exit 42: the input file is valid.\n"
    "Exit 43: it is not; the failure line on standard output (the canonical form: its line,\n"
    "  column, what was expected and what was found).\n"
    "Exit 1: the evaluator itself failed, or standard input cannot be read.\n";

constexpr const char* kProgram = "vzm-input-validator";

// Standard input copied to a new file in the system's temporary folder, removed again when
// the copy is destroyed: the bytes of a pipe, to be read twice.
struct Spool {
  Spool() = default;
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;
  ~Spool() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove(PathFromUtf8(path), ignored);
  }
  std::string path;
};

// Copies what is left of `fd` into `spool`. False, with errno set, when it cannot.
bool SpoolInput(int fd, Spool& spool) {
  std::error_code failed;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
  if (failed) {
    errno = failed.value();
    return false;
  }
  std::random_device random;
  const std::string name =
      "vzm-input-validator-" + std::to_string(random()) + "-" + std::to_string(random()) + ".txt";
  spool.path = Utf8FromPath(folder / name);
  std::FILE* copy = CreateBinaryFile(spool.path);
  if (copy == nullptr) return false;
  std::vector<char> chunk(size_t{1} << 16);
  int64_t got = 0;
  bool written = true;
  while (written && (got = ReadSome(fd, chunk.data(), chunk.size())) > 0) {
    written =
        std::fwrite(chunk.data(), 1, static_cast<size_t>(got), copy) == static_cast<size_t>(got);
  }
  const int error = errno;
  const bool closed = std::fclose(copy) == 0;
  if (got < 0 || !written) errno = error;
  return got == 0 && written && closed;
}

int Validate(int argc, char** argv) {
  bool lenient = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--lenient") == 0) lenient = true;
    // Any other argument is a judge system's own (or an empty flag string, split): ignored.
  }

  // The canonical form is checked on a second reading: a pipe is copied to a file first.
  int fd = StandardInput();
  Spool spool;
  if (!lenient && fd >= 0 && !ReadsFromStart(fd)) {
    const bool spooled = SpoolInput(fd, spool);
    CloseFile(fd);
    fd = spooled ? OpenForReading(spool.path.c_str()) : -1;
  }
  if (fd < 0) {
    std::fprintf(stderr, "%s: standard input cannot be read: %s\n", kProgram, std::strerror(errno));
    return 1;
  }
  LineReader input;
  AttachLineReader(input, fd);  // the reader owns and closes it
  SetQuoteLimit(input, ShownOptions().quoteLimit);
  std::vector<TestCase> testCases;
  Evaluation evaluation;
  if (!LoadTask(input, testCases, evaluation)) {
    std::fputs((ShownFirstLine(evaluation) + "\n").c_str(), stdout);
    return evaluation.verdict == Verdict::kFailed ? 43 : 1;
  }
  if (lenient) return 42;

  if (!Rewind(fd)) {
    std::fprintf(stderr, "%s: standard input cannot be read again: %s\n", kProgram,
                 std::strerror(errno));
    return 1;
  }
  const CanonicalResult canonical = CheckCanonicalInput(fd);
  if (!canonical.ok) {
    std::fprintf(stderr, "%s: standard input %s\n", kProgram, canonical.message.c_str());
    return 1;
  }
  if (canonical.canonical) return 42;
  std::printf("not canonical: %s (--lenient accepts it)\n", canonical.message.c_str());
  return 43;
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
