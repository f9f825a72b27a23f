// The "%d" conversion of a line holding one count or identifier (the input's test count, the
// submission's contestant number and entry lines), as sscanf converts it on the line taken as
// a C string: leading white space (bytes 9..13, 32) skipped, an optional sign, then one or
// more decimal digits; whatever follows is ignored, and a NUL byte ends the string.
// A value beyond signed 32 bits saturates to the nearest bound, as strtol does.
// Raises nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The conversion fed piece by piece, for a line that is not held whole.
struct IntScan {
  enum class Phase { kSpace, kSign, kDigits, kDone } phase = Phase::kSpace;
  bool negative = false;
  bool anyDigit = false;
  int64_t magnitude = 0;  // held at most one past 2147483647, so both bounds are reachable
};

// Feeds the next bytes; returns true once the result is settled (later bytes cannot change it).
bool FeedInt(IntScan& scan, std::string_view bytes);
// The result when the text ends here: the integer, or nothing when no digit was found.
std::optional<int32_t> IntResult(const IntScan& scan);

std::optional<int32_t> ScanInt(std::string_view text);
