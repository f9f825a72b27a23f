#include "input/scan_int.h"

std::optional<int32_t> ScanInt(std::string_view text) {
  size_t p = 0;
  size_t n = text.size();
  auto at = [&](size_t i) -> unsigned { return i < n ? static_cast<unsigned char>(text[i]) : 0; };
  while (at(p) == ' ' || (at(p) >= 9 && at(p) <= 13)) ++p;
  bool negative = false;
  if (at(p) == '+' || at(p) == '-') {
    negative = at(p) == '-';
    ++p;
  }
  if (at(p) - '0' >= 10) return std::nullopt;
  // Magnitude, held at most one past 2147483647 so that both bounds are reachable.
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t magnitude = 0;
  for (; at(p) - '0' < 10; ++p) {
    magnitude = magnitude * 10 + (at(p) - '0');
    if (magnitude > limit) magnitude = limit;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}
