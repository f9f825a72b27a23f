// One test case of the input file: its number, height map and allowed box sizes.
//
// The record enforces no ranges itself; the input file reader guarantees 1 <= w, h,
// w * h * d <= 1000000 and heights >= 0, and sizes the map to w * h before storing a height.
//
// Every map is kept for the whole run, so large maps are kept small: a map of kCompactCells
// cells or more can only pass the volume limit with every height below 256, and is kept one
// byte per height in `levels`; a map of kBitCells or more only with every height 0 or 1, and
// is kept a bit per height in `bits` (a height above 1 is kept as 1: the volume limit fails it
// right after the map is read); smaller maps are kept four bytes per height in `heights`.
// Exactly one of the three holds the map; HeightAt reads any. In `bits`, each row starts on a
// byte (BitRowBytes of them a row), and column x is bit x % 8 of byte x / 8 of its row.
//
// PackBits and UnpackBits turn a row of w heights (0 or 1, a byte each) into its BitRowBytes(w)
// bytes of bits and back; UnpackMap writes a map kept in `bits` out as a byte per height, row by
// row. Raises, through Fail, with kUnexpectedText:
//   93  HeightRef(x, y) outside the map (or the map is kept in `levels` or `bits`)
//   94  HeightAt(x, y) outside the map
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "input/bulk_allocator.h"

struct BoxSize {
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t dz = 0;

  bool operator==(const BoxSize&) const = default;
};

// ((dx << 8) ^ dy) << 8 ^ dz over sign-extended 64-bit members, as an unsigned value.
struct BoxSizeHash {
  size_t operator()(const BoxSize& size) const {
    uint64_t dx = static_cast<uint64_t>(static_cast<int64_t>(size.dx));
    uint64_t dy = static_cast<uint64_t>(static_cast<int64_t>(size.dy));
    uint64_t dz = static_cast<uint64_t>(static_cast<int64_t>(size.dz));
    return static_cast<size_t>((((dx << 8) ^ dy) << 8) ^ dz);
  }
};

// 1000000 / 3907 = 255: from this many cells on, a map's heights fit in one byte each.
inline constexpr int64_t kCompactCells = 3907;
// 1000000 / 500001 = 1: from this many cells on, a map's heights fit in one bit each.
inline constexpr int64_t kBitCells = 500001;

inline size_t BitRowBytes(int32_t w) {
  return (static_cast<size_t>(w) + 7) / 8;
}

struct TestCase {
  int32_t testNumber = 0;
  int32_t w = 0;       // columns, along x
  int32_t h = 0;       // rows, along y
  int32_t d = 0;       // greatest height: layers, along z
  BulkVector heights;  // row by row: column x of row y at x + y * w
  BulkBytes levels;    // the same, one byte per height, for maps of kCompactCells or more
  BulkBytes bits;      // the same, one bit per height, for maps of kBitCells or more
  std::unordered_set<BoxSize, BoxSizeHash> allowedSizes;  // both footprint orientations

  // Write access to a height of a map kept in `heights`.
  int32_t& HeightRef(int32_t x, int32_t y);
  int32_t HeightAt(int32_t x, int32_t y) const;
  // Enters (a, b, c) and its turned footprint (b, a, c); the vertical extent stays third.
  void AllowSize(int32_t a, int32_t b, int32_t c);
  bool IsAllowed(const BoxSize& size) const { return allowedSizes.contains(size); }
};

void PackBits(const uint8_t* row, int32_t w, uint8_t* out);
void UnpackBits(const uint8_t* bits, int32_t w, uint8_t* out);
void UnpackMap(const TestCase& testCase, uint8_t* out);
