#include "input/scan_int.h"

bool FeedInt(IntScan& scan, std::string_view bytes) {
  using Phase = IntScan::Phase;
  if (scan.phase == Phase::kSpace) {  // leading white space may run for gigabytes
    size_t blank = 0;
    while (blank < bytes.size() &&
           (bytes[blank] == ' ' || (bytes[blank] >= 9 && bytes[blank] <= 13))) {
      ++blank;
    }
    bytes.remove_prefix(blank);
  }
  for (char c : bytes) {
    const unsigned byte = static_cast<unsigned char>(c);
    const bool digit = byte - '0' < 10;
    switch (scan.phase) {
      case Phase::kSpace:
        if (byte == ' ' || byte - 9 < 5) continue;
        scan.phase = Phase::kSign;
        if (byte == '+' || byte == '-') {
          scan.negative = byte == '-';
          continue;
        }
        [[fallthrough]];
      case Phase::kSign:
      case Phase::kDigits:
        if (!digit) {
          scan.phase = Phase::kDone;
          return true;
        }
        scan.phase = Phase::kDigits;
        scan.anyDigit = true;
        {
          const int64_t limit = scan.negative ? 2147483648LL : 2147483647LL;
          scan.magnitude = scan.magnitude * 10 + (byte - '0');
          if (scan.magnitude > limit) scan.magnitude = limit;
        }
        continue;
      case Phase::kDone:
        return true;
    }
  }
  return scan.phase == Phase::kDone;
}

std::optional<int32_t> IntResult(const IntScan& scan) {
  if (!scan.anyDigit) return std::nullopt;
  return static_cast<int32_t>(scan.negative ? -scan.magnitude : scan.magnitude);
}

std::optional<int32_t> ScanInt(std::string_view text) {
  IntScan scan;
  FeedInt(scan, text);  // a NUL byte is neither white space, sign nor digit: it ends the scan
  return IntResult(scan);
}
