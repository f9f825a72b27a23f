// Fuzzes the number-line tokenizer: a line (the fuzzer's bytes up to the first line feed) split
// whole by ParseNumbers and read piece by piece by the line reader, plainly and as blocks, with
// a buffer as small as a few bytes, must give the same numbers and the same failure.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fail/fail.h"
#include "input/line_reader.h"
#include "input/parse_numbers.h"

namespace {

struct Outcome {
  std::vector<int32_t> numbers;
  int64_t count = 0;
  std::string failure;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t capacity = 1 + data[0] % 16;
  std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);
  line = line.substr(0, line.find('\n'));

  Outcome whole;
  try {
    ParseNumbers(line, whole.numbers);
  } catch (const EAssertion& failure) {
    whole.failure = std::to_string(failure.code) + failure.message;
  }
  whole.count = static_cast<int64_t>(whole.numbers.size());
  for (int32_t n : whole.numbers) {
    if (n < 0) std::abort();
  }

  for (bool block : {false, true}) {
    int fd = memfd_create("vzm-fuzz-line", 0);
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::abort();
    lseek(fd, 0, SEEK_SET);
    LineReader reader;
    AttachLineReader(reader, fd, capacity);
    Outcome pieces;
    pieces.numbers.resize(8);
    NumberScan scan{pieces.numbers.data(), 8};
    bool present = false;
    try {
      present = block ? ReadNumberLineBlock(reader, scan) : ReadNumberLine(reader, scan);
    } catch (const EAssertion& failure) {
      pieces.failure = std::to_string(failure.code) + failure.message;
      present = true;
    }
    // An empty file has no line at all; any other has exactly one.
    if (present != !line.empty()) std::abort();
    pieces.numbers.resize(static_cast<size_t>(std::min<int64_t>(scan.count, 8)));
    std::vector<int32_t> kept = whole.numbers;
    kept.resize(std::min<size_t>(kept.size(), 8));
    if (pieces.failure != whole.failure || pieces.numbers != kept) std::abort();
    if (whole.failure.empty() && scan.count != whole.count) std::abort();
  }
  return 0;
}
