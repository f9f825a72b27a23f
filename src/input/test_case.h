// One test case of the input file: its number, height map and allowed box sizes.
//
// The record enforces no ranges itself; the input file reader guarantees 1 <= w, h,
// w * h * d <= 1000000 and heights >= 0, and sizes the map to w * h before storing a height.
//
// Every map is kept for the whole run, so large maps are kept small: a map of kCompactCells
// cells or more can only pass the volume limit with every height below 256, and is kept one
// byte per height in `levels`; smaller maps are kept four bytes per height in `heights`.
// Exactly one of the two holds the map; HeightAt reads either.
// Raises, through Fail, with kUnexpectedText:
//   93  HeightRef(x, y) outside the map (or the map is kept in `levels`)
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

struct TestCase {
  int32_t testNumber = 0;
  int32_t w = 0;       // columns, along x
  int32_t h = 0;       // rows, along y
  int32_t d = 0;       // greatest height: layers, along z
  BulkVector heights;  // row by row: column x of row y at x + y * w
  BulkBytes levels;    // the same, one byte per height, for maps of kCompactCells or more
  std::unordered_set<BoxSize, BoxSizeHash> allowedSizes;  // both footprint orientations

  // Write access to a height of a map kept in `heights`.
  int32_t& HeightRef(int32_t x, int32_t y);
  int32_t HeightAt(int32_t x, int32_t y) const;
  // Enters (a, b, c) and its turned footprint (b, a, c); the vertical extent stays third.
  void AllowSize(int32_t a, int32_t b, int32_t c);
  bool IsAllowed(const BoxSize& size) const { return allowedSizes.contains(size); }
};
