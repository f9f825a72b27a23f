// One test case of the input file: its number, height map and allowed box sizes.
//
// The record enforces no ranges itself; the input file reader guarantees 1 <= w, h,
// w * h * d <= 1000000, heights >= 0, and heights.size() == w * h before any height is stored.
// Raises, through Fail, with kUnexpectedText:
//   93  HeightRef(x, y) outside the map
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

struct TestCase {
  int32_t testNumber = 0;
  int32_t w = 0;                 // columns, along x
  int32_t h = 0;                 // rows, along y
  int32_t d = 0;                 // greatest height: layers, along z
  BulkVector heights;  // row by row: column x of row y at x + y * w
  std::unordered_set<BoxSize, BoxSizeHash> allowedSizes;  // both footprint orientations

  int32_t& HeightRef(int32_t x, int32_t y);
  int32_t HeightAt(int32_t x, int32_t y) const;
  // Enters (a, b, c) and its turned footprint (b, a, c); the vertical extent stays third.
  void AllowSize(int32_t a, int32_t b, int32_t c);
  bool IsAllowed(const BoxSize& size) const { return allowedSizes.contains(size); }
};
