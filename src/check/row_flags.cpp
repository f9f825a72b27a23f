#include "check/row_flags.h"

void RowFlags(const RowAround& around, int32_t from, int32_t to, uint8_t* out) {
  const int32_t* const row = around.row;
  const int32_t w = around.w;
  const unsigned sameMask =
      kSameX | (around.hasBefore ? kSameY : 0u) | (around.hasBelow ? kSameZ : 0u);
  const auto nextMask = static_cast<unsigned>(around.hasNext);
  const auto aboveMask = static_cast<unsigned>(around.hasAbove);
  auto flags = [&](int32_t x, int32_t left, unsigned right) -> uint8_t {
    const int32_t p = row[x];
    const unsigned same =
        (static_cast<unsigned>(p == left) | static_cast<unsigned>(p == around.before[x]) << 1 |
         static_cast<unsigned>(p == around.below[x]) << 2) &
        sameMask;
    const unsigned goesOn = right | (static_cast<unsigned>(p == around.next[x]) & nextMask) |
                            (static_cast<unsigned>(p == around.above[x]) & aboveMask);
    // 0 for air, without a branch (the cells at a row's ends are flagged one by one).
    const unsigned labelled = 0u - static_cast<unsigned>(p > 0);
    return static_cast<uint8_t>((same | kLabelled | (goesOn ^ 1u) << 4) & labelled);
  };
  int32_t x = from;
  if (x == 0 && x < to) {
    out[0] = flags(0, -1, static_cast<unsigned>(row[0] == row[1]));
    x = 1;
  }
  const int32_t inner = to < w - 1 ? to : w - 1;
  for (; x < inner; ++x) out[x] = flags(x, row[x - 1], static_cast<unsigned>(row[x] == row[x + 1]));
  if (x == w - 1 && x < to) out[x] = flags(x, row[x - 1], 0u);
}
