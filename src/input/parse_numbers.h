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

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "steps/take_rows.h"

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
  int32_t* const out = scan.out;
  const int64_t keep = scan.keep;
  int64_t count = scan.count;
  uint64_t value = scan.value;
  bool inNumber = scan.inNumber;
  for (;;) {
    if (!inNumber) {
      while (kBlank[static_cast<unsigned char>(*p)]) ++p;
      if (static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0' >= 10) break;
      value = 0;
    }
    for (unsigned digit; (digit = static_cast<unsigned char>(*p) - 48u) < 10; ++p) {
      value = value * 10 + digit;
      // value was at most 2147483647, so this cannot wrap; it exceeds the limit exactly when
      // the old value was above 214748364, or equal to it with a digit above 7.
      if (value > 2147483647u) {
        scan.count = count;
        FailNumberTooBig((value - digit) / 10, static_cast<unsigned char>('0' + digit));
      }
    }
    if (p == end) {
      inNumber = true;  // the number may go on in the next piece
      break;
    }
    if (count < keep) out[count] = static_cast<int32_t>(value);
    ++count;
    inNumber = false;
  }
  scan.count = count;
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
