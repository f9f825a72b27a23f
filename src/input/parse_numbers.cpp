#include "input/parse_numbers.h"

#include <string>
#include <utility>

#include "fail/fail.h"

void FailBadCharacter(unsigned char byte) {
  FailureSite site;
  site.bytes.assign(1, static_cast<char>(byte));
  Fail("namesto stevke se pojavlja znak s kodo " + IntToStr(byte), 58, std::move(site));
}

void FailNumberTooBig(uint64_t value, unsigned char digit) {
  FailureSite site;
  site.bytes = IntToStr(static_cast<int64_t>(value)) + static_cast<char>(digit);
  std::string message = "stevilo " + site.bytes + " je preveliko";
  Fail(std::move(message), 64, std::move(site));
}

void ParseNumbers(std::string_view line, std::vector<int32_t>& numbers) {
  numbers.clear();
  // A line of n bytes holds at most (n + 1) / 2 numbers.
  numbers.resize(line.size() / 2 + 1);
  std::string text(line);  // text.data()[size] is NUL: a stop byte for ScanNumbers
  NumberScan scan{numbers.data(), static_cast<int64_t>(numbers.size())};
  const char* p = text.data();
  const char* end = p + text.size();
  try {
    for (;;) {
      p = ScanNumbers(scan, p, end);
      if (p == end) break;
      if (*p != '\n') FailBadCharacter(static_cast<unsigned char>(*p));
      ++p;  // a line feed inside a line given here is white space like any other
    }
    FinishNumbers(scan);
  } catch (const EAssertion&) {
    numbers.resize(static_cast<size_t>(scan.count));  // the numbers completed before the failure
    throw;
  }
  numbers.resize(static_cast<size_t>(scan.count));
}
