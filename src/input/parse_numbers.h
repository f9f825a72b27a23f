// Number lines: non-negative decimal integers separated by white space.
//
// White space is exactly the bytes 9..13 and 32; digits are '0'..'9'; every other byte (a sign,
// a dot, NUL, any byte from 128 to 255) is a bad character. Each number lies in 0..2147483647.
//
// Raises, through Fail:
//   58  a token starts with a byte that is neither white space nor a digit
//       "namesto stevke se pojavlja znak s kodo {code}"       ({code}: the byte, 0..255)
//   64  the next digit would take the number above 2147483647
//       "stevilo {value}{digit} je preveliko"                  ({value}: digits taken so far)
// The numbers completed before the failure have been delivered; nobody uses them afterwards.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Tokenizer state for one line, which may arrive in several pieces (a line longer than the
// reader's buffer). Numbers go to out[0..keep); later ones are still checked and counted, so a
// caller that expects k numbers keeps k and compares `count` without storing a line's excess.
struct NumberScan {
  int32_t* out = nullptr;
  int64_t keep = 0;
  int64_t count = 0;   // numbers completed so far
  uint64_t value = 0;  // the number in progress, if inNumber
  bool inNumber = false;
};

// Splits `line` into `numbers` (emptied first), every number appended in line order.
void ParseNumbers(std::string_view line, std::vector<int32_t>& numbers);

[[noreturn]] void FailBadCharacter(unsigned char byte);
[[noreturn]] void FailNumberTooBig(uint64_t value, unsigned char digit);

inline void KeepNumber(NumberScan& scan, uint64_t value) {
  if (scan.count < scan.keep) scan.out[scan.count] = static_cast<int32_t>(value);
  ++scan.count;
}

// Scans the piece [p, end) of a line and returns where it stopped: at `end` (the piece is used
// up; a number may continue in the next piece), or at a line feed or a bad character, with the
// number before it already delivered. *end must be readable and must not be a digit or white
// space other than a line feed (the readers put a line feed there), so the loops need no
// bounds test per byte. Raises 64 itself; the caller decides what a stop byte means.
inline const char* ScanNumbers(NumberScan& scan, const char* p, const char* end) {
  uint64_t value = scan.value;
  bool inNumber = scan.inNumber;
  for (;;) {
    unsigned byte = static_cast<unsigned char>(*p);
    if (byte - '0' < 10) {
      uint64_t next = value * 10 + (byte - '0');
      // value <= 2147483647 here, so next cannot wrap; next > 2147483647 is exactly the case
      // value > 214748364, or value == 214748364 with a digit above 7.
      if (next > 2147483647u) FailNumberTooBig(value, static_cast<unsigned char>(byte));
      value = next;
      inNumber = true;
      ++p;
      continue;
    }
    if (p == end) break;
    if (inNumber) {
      KeepNumber(scan, value);
      value = 0;
      inNumber = false;
    }
    if (byte == ' ' || (byte - 9 < 5 && byte != '\n')) {
      ++p;
      continue;
    }
    break;
  }
  scan.value = value;
  scan.inNumber = inNumber;
  return p;
}

// Delivers the number in progress when the line ends (at the end of the file).
inline void FinishNumbers(NumberScan& scan) {
  if (scan.inNumber) {
    KeepNumber(scan, scan.value);
    scan.value = 0;
    scan.inNumber = false;
  }
}
