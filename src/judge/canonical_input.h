// The canonical form of the task's input file, which jury data should keep to: what the input
// validator checks on top of the evaluator's own input checks (LoadTask).
//
// The lines are those of the input file (the task name, the test count T, then T blocks: an
// empty separator, the test number, "w h", h rows of w heights, the size count n, n lines
// "a b c"), written one way only: every line ends with a line feed (no carriage return, the
// last line too); a number line holds its numbers in decimal without a sign or a leading zero
// ("0" alone is zero), separated by exactly one space, with no white space at its start or end;
// the separator is empty; nothing follows the last block.
//
// CheckCanonicalInput reads the file from `fd` once, from where it stands to its end, through a
// fixed buffer: memory does not grow with the file or its lines, whatever the bytes. It takes
// w, h and n from the lines it reads and checks no range (the evaluator does); on a file the
// evaluator rejects it still ends, at the first byte out of form. It raises no check code.
#pragma once

#include <cstdint>
#include <string>

struct CanonicalResult {
  bool ok = true;  // false when `fd` cannot be read: `message` says why
  bool canonical = true;
  int64_t line = 0;  // the first byte out of form: its line and column (both from 1)
  int64_t column = 0;
  // "line L, column C: expected ..., found ..." (printable ASCII), or the read error.
  std::string message;
};

CanonicalResult CheckCanonicalInput(int fd);
