#include "steps/row_flags.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Which of the eight flags from `flags` on are `value` exactly in their bits of `mask`: 0x80 in
// their bytes of the result (in memory order), 0 elsewhere.
uint64_t Exactly(const uint8_t* flags, uint8_t mask, uint8_t value) {
  uint64_t word = 0;
  std::memcpy(&word, flags, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  constexpr uint64_t kLow = 0x7f7f7f7f7f7f7f7f, kBytes = 0x0101010101010101;
  const uint64_t zero = (word & (mask * kBytes)) ^ (value * kBytes);  // 0 where it is `value`
  return ~(((zero & kLow) + kLow) | zero | kLow);
}

}  // namespace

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

bool RowEnds(const uint8_t* out, const uint8_t* front, const uint8_t* down, int32_t w,
             uint64_t* ends, int64_t& units) {
  // The windows whose last cell lies in this row, in bytes (sixteen cells to a vector). In a
  // window, three cells hold one label exactly when an odd number of its sides join equal cells
  // on both pairs of opposite sides: flags' bits of the cell and its neighbours, compared.
  uint8_t odd = 0;
  for (int32_t x = 0; x < w; ++x) {
    const uint8_t f = out[x];
    const auto left = static_cast<uint8_t>(f ^ out[x - 1]);
    const auto ahead = static_cast<uint8_t>(f ^ front[x]);
    const auto under = static_cast<uint8_t>(f ^ down[x]);
    odd |=
        static_cast<uint8_t>((ahead & left >> 1) | (under & left >> 2) | (under >> 1 & ahead >> 2));
  }
  if ((odd & 1) != 0) return false;
  // Eight flags at a time: boxes of one cell counted, the cells that end a larger box gathered
  // into bits.
  constexpr uint8_t kUnit = kLabelled | kAlone;
  const int32_t words = (w + 63) / 64;
  for (int32_t word = 0; word < words; ++word) {
    uint64_t bits = 0;
    for (int32_t k = 0; k < 64 && 64 * word + k < w; k += 8) {
      const int32_t at = 64 * word + k, span = w - at;
      const uint64_t inRow = span >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * span)) - 1;
      const uint64_t unitsHere = Exactly(out + at, 0xff, kUnit) & inRow;
      // One high bit a byte: their sum lands in the top byte, and a multiplication moves byte
      // i's to bit 56 + i (no popcount or bit gathering call on a baseline build).
      units += static_cast<int64_t>(((unitsHere >> 7) * 0x0101010101010101) >> 56);
      const uint64_t endsHere = Exactly(out + at, kUnit, kUnit) & ~unitsHere & inRow;
      bits |= (((endsHere >> 7) * 0x0102040810204080) >> 56) << k;
    }
    ends[word] = bits;
  }
  return true;
}

void RowRuns(const uint8_t* out, const uint8_t* frontRuns, uint8_t* runs, uint8_t* layerRuns,
             int32_t w) {
  auto next = [](uint8_t run) { return static_cast<uint8_t>(run == 255 ? 255 : run + 1); };
  for (int32_t x = 0; x < w; ++x) {
    runs[x] = (out[x] & kSameY) != 0 ? next(frontRuns[x]) : 1;
    layerRuns[x] = (out[x] & kSameZ) != 0 ? next(layerRuns[x]) : 1;
  }
}

int32_t RowSizes(const uint8_t* out, const uint8_t* runs, const uint8_t* layerRuns, int32_t from,
                 int32_t to, uint64_t* ends, uint16_t* sizes) {
  int32_t n = 0;
  for (int32_t word = from / 64; word < (to + 63) / 64; ++word) {
    for (uint64_t bits = ends[word]; bits != 0; bits &= bits - 1) {
      const int32_t x = 64 * word + std::countr_zero(bits);
      if (x >= to) break;
      int32_t dx = 1;  // up to 17: more than 16
      while (dx <= 16 && (out[x - dx + 1] & kSameX) != 0) ++dx;
      const int32_t dy = runs != nullptr ? runs[x] : 1;
      const int32_t dz = layerRuns != nullptr ? layerRuns[x] : 1;
      if (dx <= 16 && dy <= 16 && dz <= 16) {
        sizes[n++] = static_cast<uint16_t>((dx - 1) | (dy - 1) << 4 | (dz - 1) << 8);
        ends[word] &= ~(uint64_t{1} << (x % 64));
      }
    }
  }
  return n;
}

bool RowFitsMap(const int32_t* row, const uint8_t* heights, int32_t w, int32_t z) {
  unsigned wrong = 0;
  for (int32_t x = 0; x < w; ++x) {
    wrong |= static_cast<unsigned>(z < heights[x]) ^ static_cast<unsigned>(row[x] != 0);
  }
  return wrong == 0;
}
