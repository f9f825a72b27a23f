#include "input/test_case.h"

#include <bit>
#include <cstring>
#include <string>

#include "fail/fail.h"

int32_t& TestCase::HeightRef(int32_t x, int32_t y) {
  if (x < 0 || x >= w || y < 0 || y >= h || !levels.empty() || !bits.empty()) {
    Fail(std::string(kUnexpectedText), 93);
  }
  return heights[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w)];
}

int32_t TestCase::HeightAt(int32_t x, int32_t y) const {
  if (x < 0 || x >= w || y < 0 || y >= h) Fail(std::string(kUnexpectedText), 94);
  const size_t at = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w);
  if (!bits.empty()) {
    const uint8_t byte = bits[static_cast<size_t>(y) * BitRowBytes(w) + static_cast<size_t>(x) / 8];
    return byte >> (x % 8) & 1;
  }
  return levels.empty() ? heights[at] : levels[at];
}

void TestCase::AllowSize(int32_t a, int32_t b, int32_t c) {
  allowedSizes.insert(BoxSize{a, b, c});
  allowedSizes.insert(BoxSize{b, a, c});
}

void PackBits(const uint8_t* row, int32_t w, uint8_t* out) {
  int32_t x = 0;
  for (; x + 8 <= w; x += 8) {
    uint64_t ones = 0;  // byte k: the height at x + k, 0 or 1
    std::memcpy(&ones, row + x, sizeof ones);
    if constexpr (std::endian::native == std::endian::big) ones = __builtin_bswap64(ones);
    // Byte k's bit lands on bit 56 + k of the product, and nothing else reaches those bits.
    out[x / 8] = static_cast<uint8_t>((ones * 0x0102040810204080) >> 56);
  }
  if (x < w) {
    unsigned byte = 0;
    for (int32_t k = 0; x + k < w; ++k) byte |= static_cast<unsigned>(row[x + k]) << k;
    out[x / 8] = static_cast<uint8_t>(byte);
  }
}

void UnpackBits(const uint8_t* bits, int32_t w, uint8_t* out) {
  int32_t x = 0;
  for (; x + 8 <= w; x += 8) {
    // Byte k of the product's mask holds bit k of the source at its own bit k; adding 0x7f
    // carries each such bit to the byte's top bit, and no further.
    const uint64_t spread = (uint64_t{bits[x / 8]} * 0x0101010101010101) & 0x8040201008040201;
    uint64_t ones = (spread + 0x7f7f7f7f7f7f7f7f) >> 7 & 0x0101010101010101;
    if constexpr (std::endian::native == std::endian::big) ones = __builtin_bswap64(ones);
    std::memcpy(out + x, &ones, sizeof ones);
  }
  for (; x < w; ++x) out[x] = static_cast<uint8_t>(bits[x / 8] >> (x % 8) & 1);
}

void UnpackMap(const TestCase& testCase, uint8_t* out) {
  const size_t stride = BitRowBytes(testCase.w);
  for (int32_t y = 0; y < testCase.h; ++y) {
    UnpackBits(testCase.bits.data() + static_cast<size_t>(y) * stride, testCase.w,
               out + static_cast<size_t>(y) * static_cast<size_t>(testCase.w));
  }
}
